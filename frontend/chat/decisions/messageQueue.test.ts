import { beforeEach, describe, expect, it, vi } from 'vitest';
import { setUpPageWorld, signIn } from '../../testing/pageWorld';
import { listAllSessionSources, SOURCES_INVALID_TEXT } from '../sources/sessionSourcePages';
import {
  AgentMessageQueueMutationError,
  INVALID_EDIT_SNAPSHOT_TEXT,
  INVALID_QUEUE_TEXT,
  fetchMessageQueue,
  readMessageQueueSnapshot,
  readQueueEditSnapshot,
  sendQueueItemAction,
  type QueueClaimAnswer,
} from './messageQueue';
import { loadQueuedAttachments, nextQueuedItemId, queuedItemText } from './queuedItems';

const world = setUpPageWorld();

function textOf(file: File | undefined): Promise<string> {
  return new Promise((resolve, reject) => {
    if (!file) {
      reject(new Error('no file'));
      return;
    }
    const reader = new FileReader();
    reader.onload = () => resolve(typeof reader.result === 'string' ? reader.result : '');
    reader.onerror = () => reject(new Error('unreadable'));
    reader.readAsText(file);
  });
}

const ITEM = { id: 'a', content: 'Hello', status: 'queued', sequence: 1, version: 1, createdAt: '2026-01-02T03:04:05Z', failureCode: null, failureMessage: null, canRetry: false };
const SNAPSHOT = { version: 1, content: 'Hi', uploadIds: [], modelId: 'model-a', effort: 'high', autonomy: { level: 'bounded', budget: 3 }, intent: 'chat', mode: 'agent' };

beforeEach(() => {
  signIn(world, { organizations: [{ name: 'Acme' }], active: 0 });
});

describe('reading the queue', () => {
  it('sorts the items by sequence and reads "blockedBy"', () => {
    const snapshot = readMessageQueueSnapshot({
      revision: '7',
      items: [{ ...ITEM, id: 'b', sequence: 4 }, ITEM],
      blockedBy: 'hitl_pending',
    });
    expect(snapshot.items.map((item) => item.id)).toEqual(['a', 'b']);
    expect(snapshot.blockedBy).toBe('hitl_pending');
    expect(readMessageQueueSnapshot({ revision: '1', items: [] }).blockedBy).toBeNull();
  });

  it.each([
    ['two items with one sequence', { revision: '1', items: [{ ...ITEM, sequence: 3 }, { ...ITEM, id: 'b', sequence: 3 }] }],
    ['an empty id', { revision: '1', items: [{ ...ITEM, id: '' }] }],
    ['a status only an action answer has', { revision: '1', items: [{ ...ITEM, status: 'consumed' }] }],
    ['a sequence of 0', { revision: '1', items: [{ ...ITEM, sequence: 0 }] }],
    ['a fractional version', { revision: '1', items: [{ ...ITEM, version: 1.5 }] }],
    ['a time that does not parse', { revision: '1', items: [{ ...ITEM, createdAt: 'yesterday' }] }],
    ['a failure message that is not text', { revision: '1', items: [{ ...ITEM, failureMessage: 4 }] }],
    ['no canRetry', { revision: '1', items: [{ ...ITEM, canRetry: undefined }] }],
    ['an unknown blockedBy', { revision: '1', items: [], blockedBy: 'approval' }],
    ['a numeric revision', { revision: 1, items: [] }],
    ['no items', { revision: '1' }],
  ])('refuses %s', (_case, value) => {
    expect(() => readMessageQueueSnapshot(value)).toThrow(INVALID_QUEUE_TEXT);
  });

  it.each([
    ['version 2', { ...SNAPSHOT, version: 2 }],
    ['an unknown effort', { ...SNAPSHOT, effort: 'extreme' }],
    ['an unknown permission level', { ...SNAPSHOT, autonomy: { level: 'root', budget: 3 } }],
    ['a negative budget', { ...SNAPSHOT, autonomy: { level: 'bounded', budget: -1 } }],
    ['an upload id that is not text', { ...SNAPSHOT, uploadIds: [7] }],
    ['an unknown intent', { ...SNAPSHOT, intent: 'other' }],
    ['an unknown mode', { ...SNAPSHOT, mode: 'ask' }],
    ['a mention without a name', { ...SNAPSHOT, workspaceContext: { mentions: [{ type: 'app', id: 'x' }] } }],
  ])('refuses an edit snapshot with %s', (_case, value) => {
    expect(() => readQueueEditSnapshot(value)).toThrow(INVALID_EDIT_SNAPSHOT_TEXT);
  });

  it('reads the queue the fake server keeps, and fails with the status when it is refused', async () => {
    world.server.messageQueues.enqueue('chat-1', JSON.stringify({ content: 'Second thought' }));
    const snapshot = await fetchMessageQueue('chat-1');
    expect(snapshot.items.map((item) => item.content)).toEqual(['Second thought']);
    world.server.refuseNext('GET', '/chats/chat-1/agent-message-queue', () => new Response(null, { status: 503 }));
    await expect(fetchMessageQueue('chat-1')).rejects.toThrow('message queue request failed: 503');
  });
});

describe('item actions', () => {
  it('sends the version quoted in "If-Match" and answers the claimed item with its snapshot', async () => {
    const item = world.server.messageQueues.enqueue('chat-1', JSON.stringify({ content: 'Take me back', effort: 'high' }));
    const reread = vi.fn(() => Promise.resolve());
    const answer = (await sendQueueItemAction('chat-1', item, 'claim-edit', reread)) as QueueClaimAnswer;
    expect(world.server.messageQueues.ifMatchHeaders).toEqual(['"1"']);
    expect(answer.item.status).toBe('deleted');
    expect(answer.snapshot).toMatchObject({ content: 'Take me back', effort: 'high' });
    expect(reread).not.toHaveBeenCalled();
  });

  it('reads the queue again before it rejects, with the code and the canonical item of the conflict', async () => {
    const item = world.server.messageQueues.enqueue('chat-1', JSON.stringify({ content: 'Gone' }));
    world.server.messageQueues.update('chat-1', item.id, { status: 'consumed' });
    const order: string[] = [];
    const reread = vi.fn(() => {
      order.push('reread');
      return Promise.resolve();
    });
    const failure = await sendQueueItemAction('chat-1', item, 'delete', reread).catch((error: unknown) => {
      order.push('rejected');
      return error;
    });
    expect(order).toEqual(['reread', 'rejected']);
    expect(failure).toBeInstanceOf(AgentMessageQueueMutationError);
    expect(failure).toMatchObject({ code: 'MESSAGE_QUEUE_STATE_CONFLICT', message: 'The queue item changed', canonicalItem: { status: 'consumed', version: 2 } });
  });

  it('falls back to the fixed message when the error body says nothing readable', async () => {
    world.server.refuseNext('POST', '/chats/chat-1/agent-message-queue/x/retry', () => new Response('oops', { status: 500 }));
    await expect(sendQueueItemAction('chat-1', { id: 'x', version: 1 }, 'retry', () => Promise.resolve())).rejects.toMatchObject({
      message: 'The queued message changed before the action was applied',
      code: undefined,
      canonicalItem: undefined,
    });
  });
});

describe('the chat’s sources and the queued attachments', () => {
  const source = (id: string) => ({ id, name: `${id}.csv`, contentType: 'text/csv', content: `rows of ${id}` });

  it('follows the cursor over every page and refuses a cursor handed out twice', async () => {
    world.server.messageQueues.sources.set('chat-1', ['s1', 's2', 's3'].map(source));
    world.server.messageQueues.sourcesPageSize = 2;
    expect((await listAllSessionSources('chat-1')).map((entry) => entry.id)).toEqual(['s1', 's2', 's3']);
    world.server.messageQueues.repeatSourcesCursor = true;
    await expect(listAllSessionSources('chat-1')).rejects.toThrow(SOURCES_INVALID_TEXT);
    // The second page named the first page's cursor again: no third read.
    expect(world.server.requestsTo('/chats/chat-1/sources').length).toBe(4);
  });

  it('makes files of the listed sources in order and names the ids that are missing', async () => {
    world.server.messageQueues.sources.set('chat-1', [source('s1'), { ...source('s2'), contentType: '' }]);
    const { files, missingIds } = await loadQueuedAttachments('chat-1', ['s2', 'gone', 's1']);
    expect(files.map((file) => [file.name, file.type])).toEqual([
      ['s2.csv', 'application/octet-stream'],
      ['s1.csv', 'text/csv'],
    ]);
    expect(await textOf(files[1])).toBe('rows of s1');
    expect(missingIds).toEqual(['gone']);
    await expect(loadQueuedAttachments('chat-1', [])).resolves.toEqual({ files: [], missingIds: [] });
  });
});

describe('what a queued item shows', () => {
  const labels = { approvedActionTurn: 'Continue the approved action', publishedOutsideChatTurn: 'Published', withdrawnMessage: 'Message withdrawn' };
  it.each([
    [' [Agent internal: resume approved action] ', 'queued', 'Continue the approved action'],
    ['[Agent internal: start approved task]', 'failed', 'Continue the approved action'],
    ['', 'failed', 'Message withdrawn'],
    ['', 'queued', ''],
    ['Plain words', 'failed', 'Plain words'],
  ] as const)('%j (%s) shows %j', (content, status, shown) => {
    expect(queuedItemText({ content, status }, labels)).toBe(shown);
  });

  it('calls the first item that is not steering next, only when it is queued', () => {
    const item = (id: string, status: 'queued' | 'steering' | 'failed') => ({ ...ITEM, id, status });
    expect(nextQueuedItemId([item('a', 'steering'), item('b', 'queued')])).toBe('b');
    expect(nextQueuedItemId([item('a', 'failed'), item('b', 'queued')])).toBeNull();
    expect(nextQueuedItemId([])).toBeNull();
  });
});
