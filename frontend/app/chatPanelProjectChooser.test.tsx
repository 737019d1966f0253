// The contextual panel of a chat without a project offers the project chooser: choosing moves the
// chat into the project, and the route then shows it as a project chat; a refusal says why.
import { fireEvent, render, screen, within } from '@testing-library/react';
import { MemoryRouter } from 'react-router';
import { beforeEach, describe, expect, it } from 'vitest';
import { AppRoutes } from './AppRoutes';
import { apiError } from '../testing/fakeWorkspaceServer';
import { setUpPageWorld, signIn } from '../testing/pageWorld';
import { stubResizeObserver } from '../testing/stubResizeObserver';
import { ThemeProvider } from '../platform/appearance';

const world = setUpPageWorld();

beforeEach(() => {
  stubResizeObserver();
});

function openStandaloneChat() {
  const { organizations } = signIn(world, { organizations: [{ name: 'Northwind' }], active: 0 });
  const organizationId = organizations[0]?.id ?? '';
  const project = world.server.projects.add({ organizationId, name: 'Close' });
  const chat = world.server.chats.add({ id: crypto.randomUUID(), organizationId, title: 'Ledger', messages: [{ role: 'user', content: 'Open the ledger' }] });
  render(
    <ThemeProvider userId={null}>
      <MemoryRouter initialEntries={[`/chats/${chat.id}`]}>
        <AppRoutes />
      </MemoryRouter>
    </ThemeProvider>,
  );
  return { project, chat };
}

async function chooseInPanel(projectId: string): Promise<HTMLElement> {
  const panel = await screen.findByTestId('contextual-choose-project');
  expect(panel).toHaveTextContent('Choose a project to explore its resources');
  fireEvent.click(within(panel).getByTestId('choose-project-chip'));
  fireEvent.click(await screen.findByTestId(`choose-project-option-${projectId}`));
  return panel;
}

describe('choosing a project in the panel of a chat without one', () => {
  it('moves the chat into the project, and the chat opens as a project chat', async () => {
    const { project, chat } = openStandaloneChat();
    await chooseInPanel(project.id);
    expect(await screen.findByTestId('project-chat-workspace')).toBeInTheDocument();
    expect(world.server.chats.chats.get(chat.id)?.projectId).toBe(project.id);
  });

  it('says why when the server refuses, and leaves the chat where it was', async () => {
    const { project, chat } = openStandaloneChat();
    world.server.refuseNext('PUT', '/chats/:chatId/project', () => apiError(404, 'NOT_FOUND', 'Project not found'));
    const panel = await chooseInPanel(project.id);
    expect(await within(panel).findByTestId('contextual-choose-project-error')).toHaveTextContent('Project not found');
    expect(within(panel).getByTestId('choose-project-chip')).toBeEnabled();
    expect(world.server.chats.chats.get(chat.id)?.projectId).toBeNull();
    expect(screen.getByTestId('standalone-chat-workspace')).toBeInTheDocument();
  });
});
