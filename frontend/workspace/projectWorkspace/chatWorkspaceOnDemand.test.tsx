// A chat's workspace shows only once the thread's cards are in, so that a message carrying a plan
// document or a decision receipt shows its card in the chat's first paint.
import { act, render, screen } from '@testing-library/react';
import type { ReactNode } from 'react';
import { MemoryRouter, Route, Routes } from 'react-router';
import { describe, expect, it, vi } from 'vitest';
import { deferred } from '../../testing/deferred';
import { ProjectChatWorkspaceOnDemand } from './projectChatWorkspaceOnDemand';
import { StandaloneChatWorkspaceOnDemand } from '../standaloneBand/standaloneChatWorkspaceOnDemand';

// The cards' code comes in when the test lets it; each test holds it anew.
const cards = vi.hoisted(() => ({ load: Promise.resolve() }));
vi.mock('../../chat/thread/threadCardsOnDemand', async (importOriginal) => ({
  ...(await importOriginal<typeof import('../../chat/thread/threadCardsOnDemand')>()),
  loadThreadCards: () => cards.load,
}));
vi.mock('../standaloneBand/StandaloneChatWorkspace', () => ({ StandaloneChatWorkspace: () => <p>Standalone chat workspace</p> }));
vi.mock('./ProjectChatWorkspace', () => ({ ProjectChatWorkspace: () => <p>Project chat workspace</p> }));

const chatRoute = (view: ReactNode) => (
  <MemoryRouter initialEntries={['/projects/p1/chats/c1']}>
    <Routes>
      <Route path="/projects/:projectId/chats/:chatId" element={view} />
    </Routes>
  </MemoryRouter>
);

describe('a chat’s workspace loaded on demand', () => {
  it.each([
    {
      workspace: 'Standalone chat workspace',
      view: <StandaloneChatWorkspaceOnDemand chat={{ id: 'c1' }} onBound={() => undefined} />,
      importWorkspace: () => import('../standaloneBand/StandaloneChatWorkspace'),
    },
    {
      workspace: 'Project chat workspace',
      view: chatRoute(<ProjectChatWorkspaceOnDemand projectId="p1" />),
      importWorkspace: () => import('./ProjectChatWorkspace'),
    },
  ])('the $workspace waits for the thread’s cards as well as its own code', async ({ workspace, view, importWorkspace }) => {
    const cardsLoad = deferred<undefined>();
    cards.load = cardsLoad.promise;
    render(view);
    // The workspace's own code is in, and a few turns pass in which it would show.
    await act(async () => {
      await importWorkspace();
      await new Promise((resolve) => setTimeout(resolve, 50));
    });
    expect(screen.getByTestId('session-workspace-loading-shell')).toBeInTheDocument();
    expect(screen.queryByText(workspace)).toBeNull();

    await act(() => {
      cardsLoad.resolve(undefined);
      return cardsLoad.promise;
    });
    expect(await screen.findByText(workspace, {}, { timeout: 30_000 })).toBeInTheDocument();
    expect(screen.queryByTestId('session-workspace-loading-shell')).toBeNull();
  });
});
