import { beforeEach, describe, expect, it } from 'vitest';
import { CHATS_CHANGED_EVENT } from '../../platform/events';
import { apiError, json, type FakeChat } from '../../testing/fakeWorkspaceServer';
import { setUpPageWorld, signIn } from '../../testing/pageWorld';
import {
  createChat,
  deleteChat,
  deleteChats,
  forkChat,
  moveChatToProject,
  notifyChatsChanged,
  removeChatFromProject,
  renameChat,
} from './chatOperations';
import { fetchLastAssistantMessage } from './fetchLastAssistantMessage';

const world = setUpPageWorld();

beforeEach(() => {
  signIn(world, { organizations: [{ name: 'Acme' }], active: 0 });
  world.server.projects.add({ id: 'p1', name: 'Month-end close', organizationId: 'org-1' });
  world.server.projects.add({ id: 'p2', name: 'Vendor payments', organizationId: 'org-1' });
});

function addChat(fields: Partial<FakeChat> = {}): FakeChat {
  return world.server.chats.add({
    organizationId: 'org-1',
    projectId: 'p1',
    title: 'Close March',
    messages: [{ role: 'user', content: 'Reconcile March' }, { role: 'assistant', content: 'Done.' }],
    ...fields,
  });
}

/** The requests the operations sent, without the server's own bookkeeping. */
function sent() {
  return world.server.requests.map(({ method, path, body }) => ({ method, path, body: body === '' ? undefined : (JSON.parse(body) as unknown) }));
}

interface OperationCase {
  name: string;
  run: (chat: FakeChat) => Promise<unknown>;
  method: string;
  path: (chat: FakeChat) => string;
  body: (chat: FakeChat) => unknown;
  /** What the operation answers, and what the server holds afterwards. */
  succeeded: (chat: FakeChat, result: unknown) => void;
  /** An OK answer that the operation refuses; absent when it reads its answer leniently. */
  malformed?: unknown;
  fallback: string;
  showsServerMessage: boolean;
}

const OPERATIONS: OperationCase[] = [
  {
    name: 'createChat',
    run: () => createChat({ projectId: 'p1', modelId: 'model-a', effort: '', autonomyBudget: 0 }),
    method: 'POST',
    path: () => '/chats',
    body: () => ({ projectId: 'p1', modelId: 'model-a', autonomyBudget: 0 }),
    succeeded: (_chat, result) => {
      const created = [...world.server.chats.chats.values()].at(-1);
      expect(result).toMatchObject({ id: created?.id, projectId: 'p1', projectName: 'Month-end close', modelId: 'model-a' });
      expect(created?.autonomyBudget).toBe(0);
    },
    malformed: { title: 'No id' },
    fallback: 'The chat could not be created',
    showsServerMessage: false,
  },
  {
    name: 'renameChat',
    run: (chat) => renameChat(chat.id, '  April close  '),
    method: 'PUT',
    path: (chat) => `/chats/${chat.id}/title`,
    body: () => ({ title: 'April close' }),
    succeeded: (chat, result) => {
      expect(result).toMatchObject({ id: chat.id, title: 'April close' });
      expect(chat.title).toBe('April close');
    },
    fallback: 'The session could not be renamed.',
    showsServerMessage: false,
  },
  {
    name: 'deleteChat',
    run: (chat) => deleteChat(chat.id),
    method: 'DELETE',
    path: (chat) => `/chats/${chat.id}`,
    body: () => undefined,
    succeeded: (chat, result) => {
      expect(result).toBeUndefined();
      expect(world.server.chats.chats.has(chat.id)).toBe(false);
    },
    fallback: 'The session could not be deleted.',
    showsServerMessage: true,
  },
  {
    name: 'deleteChats',
    run: (chat) => deleteChats([chat.id, 'chat-unknown']),
    method: 'DELETE',
    path: () => '/chats',
    body: (chat) => ({ ids: [chat.id, 'chat-unknown'] }),
    succeeded: (chat, result) => {
      expect(result).toEqual([chat.id]);
      expect(world.server.chats.chats.has(chat.id)).toBe(false);
    },
    malformed: { deletedIds: ['chat-1', 7] },
    fallback: 'The sessions could not be deleted.',
    showsServerMessage: true,
  },
  {
    name: 'moveChatToProject',
    run: (chat) => moveChatToProject(chat.id, 'p2'),
    method: 'PUT',
    path: (chat) => `/chats/${chat.id}/project`,
    body: () => ({ projectId: 'p2' }),
    succeeded: (chat, result) => {
      expect(result).toEqual({ id: chat.id, projectId: 'p2' });
      expect(chat.projectId).toBe('p2');
    },
    malformed: { id: 'chat-1', projectId: null },
    fallback: 'The session could not be moved to that project.',
    showsServerMessage: true,
  },
  {
    name: 'removeChatFromProject',
    run: (chat) => removeChatFromProject(chat.id),
    method: 'DELETE',
    path: (chat) => `/chats/${chat.id}/project`,
    body: () => undefined,
    succeeded: (chat, result) => {
      expect(result).toEqual({ id: chat.id, projectId: null });
      expect(chat.projectId).toBeNull();
    },
    malformed: { id: 'chat-1', projectId: 'p1' },
    fallback: 'The session could not be removed from its project.',
    showsServerMessage: true,
  },
  {
    name: 'forkChat',
    run: (chat) => forkChat(chat.id, chat.messages[0]?.id ?? '', { targetProjectId: 'p2' }),
    method: 'POST',
    path: (chat) => `/chats/${chat.id}/fork`,
    body: (chat) => ({ afterMessageId: chat.messages[0]?.id, targetProjectId: 'p2' }),
    succeeded: (_chat, result) => {
      const fork = [...world.server.chats.chats.values()].at(-1);
      expect(result).toEqual({ chatId: fork?.id, projectId: 'p2' });
      expect(fork?.messages.map((message) => message.content)).toEqual(['Reconcile March']);
    },
    malformed: { chatId: 'chat-9', projectId: 7 },
    fallback: 'The session could not be forked.',
    showsServerMessage: true,
  },
];

describe('the chat operations', () => {
  it.each(OPERATIONS)('$name: request, success, malformed answer and both error bodies', async (operation) => {
    const chat = addChat();
    const result = await operation.run(chat);
    expect(sent()).toEqual([{ method: operation.method, path: operation.path(chat), body: operation.body(chat) }]);
    operation.succeeded(chat, result);

    const again = addChat();
    const route = operation.path(again);
    if (operation.malformed !== undefined) {
      world.server.refuseNext(operation.method, route, () => json(operation.malformed));
      await expect(operation.run(again)).rejects.toThrow(operation.fallback);
    }
    world.server.refuseNext(operation.method, route, () => apiError(409, 'CONFLICT', 'The chat is busy right now.'));
    await expect(operation.run(again)).rejects.toThrow(operation.showsServerMessage ? 'The chat is busy right now.' : operation.fallback);
    world.server.refuseNext(operation.method, route, () => json({ code: 'CONFLICT' }, { status: 500 }));
    await expect(operation.run(again)).rejects.toMatchObject({ message: operation.fallback, status: 500 });
    world.server.refuseNext(operation.method, route, () => Response.error());
    await expect(operation.run(again)).rejects.toMatchObject({ message: operation.fallback, status: null });
  });

  it('refuses blank and too long titles before any request, and takes 80 characters', async () => {
    const chat = addChat();
    await expect(renameChat(chat.id, '   ')).rejects.toThrow('A session name is required.');
    await expect(renameChat(chat.id, `  ${'x'.repeat(81)}  `)).rejects.toThrow('A session name cannot exceed 80 characters.');
    expect(world.server.requests).toEqual([]);
    await expect(renameChat(chat.id, 'y'.repeat(80))).resolves.toMatchObject({ title: 'y'.repeat(80) });
  });

  it('sends nothing for an empty bulk delete, and reports only the ids the server deleted', async () => {
    await expect(deleteChats([])).resolves.toEqual([]);
    expect(world.server.requests).toEqual([]);
    const [first, second, third] = [addChat(), addChat(), addChat()];
    world.server.chats.undeletable.add(second.id);
    await expect(deleteChats([first.id, second.id, third.id])).resolves.toEqual([first.id, third.id]);
  });

  it('creates one chat for one idempotency key and body, and refuses the key with another body', async () => {
    const first = await createChat({ projectId: 'p1', idempotencyKey: 'key-1' });
    const again = await createChat({ projectId: 'p1', idempotencyKey: 'key-1' });
    expect(again.id).toBe(first.id);
    expect(world.server.chats.chats.size).toBe(1);
    await expect(createChat({ projectId: 'p2', idempotencyKey: 'key-1' })).rejects.toThrow('The chat could not be created');
    const other = await createChat({ projectId: 'p1', idempotencyKey: 'key-2' });
    expect(other.id).not.toBe(first.id);
  });

  it('forks without a target project into the chat’s own project, leaving the field out', async () => {
    const chat = addChat();
    const fork = await forkChat(chat.id, chat.messages[1]?.id ?? '');
    expect(sent()[0]?.body).toEqual({ afterMessageId: chat.messages[1]?.id });
    expect(fork.projectId).toBe('p1');
  });

  it('sends its requests through the request function it is given', async () => {
    const chat = addChat();
    const calls: string[] = [];
    await moveChatToProject(chat.id, 'p2', async (input, init) => {
      calls.push(`${init.method ?? 'GET'} ${input}`);
      return fetch(input, init);
    });
    expect(calls).toEqual([expect.stringMatching(new RegExp(`^PUT .*/api/chats/${chat.id}/project$`))]);
  });

  it('announces that chats changed as a plain window event', () => {
    let heard = 0;
    const listener = () => (heard += 1);
    window.addEventListener(CHATS_CHANGED_EVENT, listener);
    notifyChatsChanged();
    window.removeEventListener(CHATS_CHANGED_EVENT, listener);
    expect(heard).toBe(1);
  });
});

describe('fetchLastAssistantMessage', () => {
  it.each([
    { name: 'the newest assistant text, trimmed', answer: () => json([{ role: 'assistant', content: ' First ' }, { role: 'user', content: 'Next?' }, { role: 'assistant', content: '  Second  ' }]), expected: 'Second' },
    { name: 'a blank reply skipped', answer: () => json([{ role: 'assistant', content: 'Kept' }, { role: 'assistant', content: '   ' }]), expected: 'Kept' },
    { name: 'no reply', answer: () => json([{ role: 'user', content: 'Hello' }]), expected: null },
    { name: 'a refusal', answer: () => apiError(500, 'INTERNAL', 'Broken'), expected: null },
    { name: 'an answer that is not a list', answer: () => json({ messages: [] }), expected: null },
    { name: 'an unreadable answer', answer: () => new Response('{', { headers: { 'Content-Type': 'application/json' } }), expected: null },
    { name: 'no connection', answer: () => Response.error(), expected: null },
  ])('gives $name', async ({ answer, expected }) => {
    world.server.refuseNext('GET', '/chats/chat-1/messages', answer);
    await expect(fetchLastAssistantMessage('chat-1')).resolves.toBe(expected);
  });

  it('reads the stored transcript past the cache', async () => {
    const chat = addChat();
    const requests: RequestInit[] = [];
    const reply = await fetchLastAssistantMessage(chat.id, undefined, (input, init) => {
      requests.push(init);
      return fetch(input, init);
    });
    expect(reply).toBe('Done.');
    expect(requests[0]?.cache).toBe('no-store');
  });
});
