// The plan documents' state loads on demand; a card clicked before it is in must not lose the click.
import { fireEvent, render, screen } from '@testing-library/react';
import { useState } from 'react';
import { beforeEach, expect, it, vi } from 'vitest';
import { planDocumentStore } from '../../workspace/contracts';
import { setUpPageWorld, signIn } from '../../testing/pageWorld';
import { MessagePlanDocuments } from '../thread/PlanDocumentCard';
import type { PlanDocument } from '../thread/planDocument';
import { PlanDocumentTabPanel } from './PlanDocumentTab';
import { PlanDocumentsProvider } from './PlanDocumentsProvider';

const stateCode = vi.hoisted(() => {
  let arrive!: () => void;
  const arrived = new Promise<void>((resolve) => (arrive = resolve));
  return { arrive, arrived };
});
// The state's code arrives only when the test lets it.
vi.mock('./PlanDocumentsState', async (importOriginal) => {
  await stateCode.arrived;
  return importOriginal();
});

const world = setUpPageWorld();

beforeEach(() => {
  signIn(world, { organizations: [{ name: 'Acme' }], active: 0 });
  world.server.chats.add({ id: 'chat-1', organizationId: 'org-1', title: 'Close' });
  world.server.agent.plans.set('chat-1', {
    id: 'plan-1',
    status: 'review',
    version: 1,
    contentHash: 'h1',
    objective: 'Close March',
    steps: ['Import'],
    successCriteria: ['Matched'],
    progress: {},
    html: '<p>Match every line.</p>',
    versions: [{ version: 1 }],
  });
});

const document: PlanDocument = { id: 'plan-1', planId: 'plan-1', originMessageId: '', title: 'Close March', type: 'plan', status: 'review', version: 1 };

function Workspace() {
  const [surface, setSurface] = useState<string | null>(null);
  return (
    <PlanDocumentsProvider store={planDocumentStore('chat:chat-1')} chatId="chat-1" currentSurface={surface} onActivateSurface={setSurface}>
      <output data-testid="surface">{surface ?? 'none'}</output>
      <MessagePlanDocuments documents={[document]} />
      <PlanDocumentTabPanel />
    </PlanDocumentsProvider>
  );
}

it('opens the document of a card clicked while the plan documents were still loading, once they are in', async () => {
  render(<Workspace />);
  fireEvent.click(screen.getByRole('button', { name: 'Open plan document Close March' }));
  expect(screen.getByTestId('surface')).toHaveTextContent('none');

  stateCode.arrive();
  expect(await screen.findByTestId('plan-html-preview')).toBeInTheDocument();
  expect(screen.getByTestId('surface')).toHaveTextContent('plan:plan-1');
});
