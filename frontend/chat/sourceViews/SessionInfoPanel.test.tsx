import { fireEvent, screen, waitFor, within } from '@testing-library/react';
import { useState } from 'react';
import { describe, expect, it, vi } from 'vitest';
import { TooltipProvider } from '../../platform/ui';
import { renderPageAt, setUpPageWorld, signIn } from '../../testing/pageWorld';
import { seedSessionSources } from '../../testing/sessionSourcesSeed';
import { SessionInfoPanel, type SessionInfoSchedule } from './SessionInfoPanel';

const world = setUpPageWorld();
const LOADS = { timeout: 20_000 };

function signedIn() {
  const { user, organizations } = signIn(world, { organizations: [{ name: 'Northwind' }], active: 0 });
  return { organizationId: organizations[0]?.id ?? '', authorId: user.id };
}

/** The panel in a page with a way to move to another chat, as the chat page would. */
function Harness({ scheduled, onViewAll }: { scheduled: readonly SessionInfoSchedule[]; onViewAll: () => void }) {
  const [chatId, setChatId] = useState('chat-1');
  return (
    <TooltipProvider>
      <button type="button" onClick={() => setChatId(chatId === 'chat-1' ? 'chat-2' : 'chat-1')}>
        Other chat
      </button>
      <SessionInfoPanel chatId={chatId} scheduled={scheduled} scheduledError={null} onViewAll={onViewAll} onOpenSource={vi.fn()} />
    </TooltipProvider>
  );
}

function renderPanel(scheduled: readonly SessionInfoSchedule[] = []) {
  const onViewAll = vi.fn();
  renderPageAt(<Harness scheduled={scheduled} onViewAll={onViewAll} />, '/chats/chat-1');
  return { onViewAll };
}

async function openPanel() {
  fireEvent.click(screen.getByRole('button', { name: 'Session info' }));
  return screen.findByTestId('session-information-panel', {}, LOADS);
}

const expanded = (section: string) => screen.getByTestId(`session-${section}-toggle`).getAttribute('aria-expanded');

describe('the session info', () => {
  it('says a chat has no tasks, plans or sources, with every section closed', async () => {
    signedIn();
    renderPanel();
    const panel = await openPanel();
    await waitFor(() => expect(world.server.requestsTo('/chats/chat-1/sources')).toHaveLength(1), LOADS);
    expect(['scheduled', 'plans', 'sources'].map(expanded)).toEqual(['false', 'false', 'false']);
    for (const section of ['scheduled', 'plans', 'sources']) fireEvent.click(screen.getByTestId(`session-${section}-toggle`));
    expect(await within(panel).findByText('No resources', {}, LOADS)).toBeInTheDocument();
    expect(expanded('sources')).toBe('true');
    expect(within(panel).getByText('No tasks')).toBeInTheDocument();
    expect(within(panel).getByText('No plans yet')).toBeInTheDocument();
    expect(screen.queryByTestId('session-scheduled-count')).toBeNull();
  });

  it('opens the sections that have items, counts them and lists at most three sources', async () => {
    const { organizationId, authorId } = signedIn();
    seedSessionSources(world.server, { chatId: 'chat-1', organizationId, authorId });
    const { onViewAll } = renderPanel([{ id: 's1', title: 'Nightly close', status: 'active', nextRunAt: 'not a date' }]);
    await openPanel();
    await waitFor(() => expect(screen.getAllByTestId('session-source-summary-row')).toHaveLength(3), LOADS);
    expect(screen.getByTestId('session-sources-count')).toHaveTextContent('4');
    expect(screen.getByTestId('session-scheduled-count')).toHaveTextContent('1');
    expect(['scheduled', 'plans', 'sources'].map(expanded)).toEqual(['true', 'false', 'true']);
    expect(screen.getByTestId('session-scheduled-row')).toHaveAttribute('title', 'Nightly close · active · Unavailable');
    expect(within(screen.getByTestId('session-scheduled-status')).getByText('Active')).toBeInTheDocument();
    fireEvent.click(screen.getByTestId('session-sources-view-all'));
    expect(onViewAll).toHaveBeenCalledTimes(1);
  });

  it('forgets a section closed by hand when the chat changes', async () => {
    const { organizationId, authorId } = signedIn();
    seedSessionSources(world.server, { chatId: 'chat-1', organizationId, authorId });
    renderPanel();
    await openPanel();
    await waitFor(() => expect(expanded('sources')).toBe('true'), LOADS);
    fireEvent.click(screen.getByTestId('session-sources-toggle'));
    expect(expanded('sources')).toBe('false');
    // Toggling keeps the panel open.
    expect(screen.getByTestId('session-information-panel')).toBeInTheDocument();
    fireEvent.keyDown(screen.getByTestId('session-information-panel'), { key: 'Escape' });
    await waitFor(() => expect(screen.queryByTestId('session-information-panel')).toBeNull(), LOADS);

    fireEvent.click(screen.getByRole('button', { name: 'Other chat' }));
    fireEvent.click(screen.getByRole('button', { name: 'Other chat' }));
    await openPanel();
    await waitFor(() => expect(expanded('sources')).toBe('true'), LOADS);
  });

  it('tells that the sources could not be read and reads them again on Retry', async () => {
    const { organizationId, authorId } = signedIn();
    seedSessionSources(world.server, { chatId: 'chat-1', organizationId, authorId });
    world.server.sessionAnnotations.failingChats.add('chat-1');
    renderPanel();
    await openPanel();
    fireEvent.click(screen.getByTestId('session-sources-toggle'));
    expect(await screen.findByText('Sources unavailable', {}, LOADS)).toBeInTheDocument();
    world.server.sessionAnnotations.failingChats.clear();
    fireEvent.click(screen.getByRole('button', { name: 'Retry' }));
    await waitFor(() => expect(screen.getAllByTestId('session-source-summary-row')).toHaveLength(3), LOADS);
  });
});
