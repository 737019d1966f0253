import { act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import type { ReactNode } from 'react';
import { MemoryRouter, Route, Routes, useLocation } from 'react-router';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { CHAT_PINS_CHANGED_EVENT, CHATS_CHANGED_EVENT } from '../../platform/events';
import { DropdownMenu, DropdownMenuContent, DropdownMenuTrigger } from '../../platform/ui';
import { getToasts, resetToastsForTesting } from '../../testing/pageWorld';
import { changeChatProject, type ProjectChangeGate } from './chatProjectChange';
import { ChatForkMenuItems } from './ChatForkMenuItems';
import { ChatWorkspaceHostsContext, type ChatForkCloning, type ChatWorkspaceHosts } from './chatWorkspaceHosts';
import { runChatFork } from './useForkChat';

beforeAll(async () => {
  await import('./ChatForkMenuItems');
});
afterEach(() => {
  resetToastsForTesting();
  vi.restoreAllMocks();
});

const toastTitles = () => getToasts().map((toast) => `${toast.kind}: ${toast.title}${toast.description ? ` (${toast.description})` : ''}`);

function gate(): ProjectChangeGate & { flags: boolean[] } {
  let changing = false;
  const flags: boolean[] = [];
  return {
    flags,
    isChanging: () => changing,
    setChanging: (next) => {
      changing = next;
      flags.push(next);
    },
  };
}

function heard(event: string) {
  const seen = vi.fn();
  window.addEventListener(event, seen);
  return seen;
}

describe('changing a chat project from its menu', () => {
  const project = { id: 'p2', name: 'Vendor payments' };

  it.each([
    { name: 'the current project', current: 'p2', changing: false },
    { name: 'a second choice while a change runs', current: 'p1', changing: true },
  ])('does nothing for $name', async ({ current, changing }) => {
    const move = vi.fn(() => Promise.resolve({ id: 'c1', projectId: 'p2' }));
    const flags = gate();
    if (changing) flags.setChanging(true);
    expect(await changeChatProject(flags, 'c1', current, project, { move })).toBe(false);
    expect(move).not.toHaveBeenCalled();
    expect(toastTitles()).toEqual([]);
  });

  it('announces the pins and the chats on success, and tells the failure by toast', async () => {
    const pinsChanged = heard(CHAT_PINS_CHANGED_EVENT);
    const chatsChanged = heard(CHATS_CHANGED_EVENT);
    const flags = gate();
    const move = vi.fn(() => Promise.resolve({ id: 'c1', projectId: 'p2' }));
    expect(await changeChatProject(flags, 'c1', 'p1', project, { move })).toBe(true);
    expect(move).toHaveBeenCalledWith('c1', 'p2');
    expect(pinsChanged).toHaveBeenCalledTimes(1);
    expect(chatsChanged).toHaveBeenCalledTimes(1);
    expect(flags.flags).toEqual([true, false]);

    const refuse = vi.fn(() => Promise.reject(new Error('No access to that project')));
    expect(await changeChatProject(flags, 'c1', 'p1', project, { move: refuse })).toBe(false);
    expect(toastTitles()).toEqual(['success: Session moved to Vendor payments', 'error: Could not change project (No access to that project)']);
    expect(chatsChanged).toHaveBeenCalledTimes(1);
    expect(flags.isChanging()).toBe(false);
  });
});

function deferred<T>() {
  let resolve!: (value: T) => void;
  let reject!: (error: Error) => void;
  const promise = new Promise<T>((done, fail) => {
    resolve = done;
    reject = fail;
  });
  return { promise, resolve, reject };
}

describe('forking a chat', () => {
  it('clones a new project first, forks into the clone, forgets the clone key and opens the encoded address', async () => {
    const calls: string[] = [];
    const cloning: ChatForkCloning = {
      clone: (projectId) => {
        calls.push(`clone ${projectId}`);
        return Promise.resolve('p-clone');
      },
      forgetCloneKey: (projectId) => calls.push(`forget ${projectId}`),
    };
    const fork = vi.fn((chatId: string, after: string, options?: { targetProjectId?: string }) => {
      calls.push(`fork ${chatId} after ${after} into ${options?.targetProjectId ?? 'same'}`);
      return Promise.resolve({ chatId: 'new chat/1', projectId: 'p-clone' });
    });
    const navigate = vi.fn();
    const chatsChanged = heard(CHATS_CHANGED_EVENT);
    const onForked = vi.fn();
    const forkId = await runChatFork({ chatId: 'c1', projectId: 'p1', afterMessageId: 'm9', onForked }, true, { cloning, navigate, fork });
    expect(forkId).toBe('new chat/1');
    expect(calls).toEqual(['clone p1', 'fork c1 after m9 into p-clone', 'forget p1']);
    expect(chatsChanged).toHaveBeenCalledTimes(1);
    expect(onForked).toHaveBeenCalledWith('new chat/1');
    expect(navigate).toHaveBeenCalledWith('/chats/new%20chat%2F1');
    expect(toastTitles()).toEqual(['success: Fork created']);
  });

  it('shows the failure toast and goes nowhere when the fork fails', async () => {
    const navigate = vi.fn();
    const fork = vi.fn(() => Promise.reject(new Error('down')));
    expect(await runChatFork({ chatId: 'c1', projectId: null, afterMessageId: 'm1' }, false, { cloning: null, navigate, fork })).toBeNull();
    expect(navigate).not.toHaveBeenCalled();
    expect(toastTitles()).toEqual(['error: The fork could not be created. Try again.']);
  });

  function Where() {
    return <p data-testid="where">{useLocation().pathname}</p>;
  }

  function renderItems(projectId: string | null, cloning: ChatForkCloning | undefined, children?: ReactNode) {
    const hosts = { useForkCloning: cloning && (() => cloning) } as unknown as ChatWorkspaceHosts;
    render(
      <ChatWorkspaceHostsContext.Provider value={hosts}>
        <MemoryRouter initialEntries={['/chats/c1']}>
          <Routes>
            <Route
              path="*"
              element={
                <>
                  <DropdownMenu defaultOpen>
                    <DropdownMenuTrigger>Chat options</DropdownMenuTrigger>
                    <DropdownMenuContent>
                      <ChatForkMenuItems chatId="c1" projectId={projectId} afterMessageId="m1" testIdPrefix="chat" />
                    </DropdownMenuContent>
                  </DropdownMenu>
                  <Where />
                  {children}
                </>
              }
            />
          </Routes>
        </MemoryRouter>
      </ChatWorkspaceHostsContext.Provider>,
    );
  }

  const cloning: ChatForkCloning = { clone: () => Promise.resolve('p-clone'), forgetCloneKey: () => undefined };

  it('offers only "Create fork in this project" for a chat without a project', async () => {
    renderItems(null, cloning);
    expect(await screen.findByTestId('chat-fork-here')).toHaveTextContent('Create fork in this project');
    expect(screen.queryByTestId('chat-fork-new-project')).toBeNull();
  });

  it('ignores a second fork while one runs, and lands on the new chat', async () => {
    const answer = deferred<Response>();
    const request = vi.spyOn(globalThis, 'fetch').mockImplementation(() => answer.promise);
    renderItems('p1', cloning);
    fireEvent.click(await screen.findByTestId('chat-fork-here'));
    expect(await screen.findByTestId('chat-fork-pending')).toBeInTheDocument();
    expect(screen.getByTestId('chat-fork-new-project')).toHaveAttribute('title', 'Creating the fork…');
    fireEvent.click(screen.getByTestId('chat-fork-here'));
    fireEvent.click(screen.getByTestId('chat-fork-new-project'));
    expect(request).toHaveBeenCalledTimes(1);
    await act(async () => {
      answer.resolve(new Response(JSON.stringify({ chatId: 'c2', projectId: 'p1' }), { status: 201, headers: { 'Content-Type': 'application/json' } }));
      await answer.promise;
    });
    await waitFor(() => expect(screen.getByTestId('where')).toHaveTextContent('/chats/c2'));
  });
});
