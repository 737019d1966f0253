import { describe, expect, it, vi } from 'vitest';
import { AgentMessageQueueMutationError, type QueueEditSnapshot } from './messageQueue';
import {
  ATTACHMENTS_MISSING_NOTE,
  ATTACHMENTS_NOT_LOADED_NOTE,
  AUTONOMY_NOT_RESTORED_NOTE,
  EFFORT_UNAVAILABLE_NOTE,
  MODEL_NOT_RESTORABLE_NOTE,
  MODEL_NOT_RESTORED_NOTE,
  MODEL_UNAVAILABLE_NOTE,
  QUEUE_ACTION_FAILED_TEXT,
  QUEUE_DECISION_PENDING_TEXT,
  isDraftInTheWay,
  mayHaveTakenItem,
  queueActionErrorText,
  restoreQueuedEdit,
  type QueueEditTarget,
} from './queueEditRestore';

const SNAPSHOT: QueueEditSnapshot = {
  version: 1,
  content: 'Compare the two ledgers',
  uploadIds: [],
  modelId: 'model-b',
  effort: 'high',
  autonomy: { level: 'bounded', budget: 3 },
  intent: 'chat',
  mode: 'agent',
};

const file = (name: string) => new File(['x'], name);

function target(overrides: Partial<QueueEditTarget> = {}) {
  const added: string[] = [];
  const calls = {
    text: vi.fn(),
    model: vi.fn(() => Promise.resolve()),
    effort: vi.fn(() => Promise.resolve()),
    autonomy: vi.fn(() => Promise.resolve()),
  };
  const value: QueueEditTarget = {
    chatId: 'chat-1',
    catalog: {
      defaultModelId: 'model-a',
      models: [
        { id: 'model-a', label: 'A', provider: 'other' },
        { id: 'model-b', label: 'B', provider: 'other' },
      ],
    },
    currentModelId: 'model-a',
    setText: calls.text,
    addFile: (added_) => {
      added.push(added_.name);
      return Promise.resolve();
    },
    loadAttachments: () => Promise.resolve({ files: [], missingIds: [] }),
    onRestoreModel: calls.model,
    onRestoreEffort: calls.effort,
    onRestoreAutonomy: calls.autonomy,
    ...overrides,
  };
  return { value, calls, added };
}

describe('taking a queued message back', () => {
  it('puts the text back and restores model, effort and permission level without notes', async () => {
    const { value, calls } = target();
    await expect(restoreQueuedEdit(SNAPSHOT, value)).resolves.toEqual([]);
    expect(calls.text).toHaveBeenCalledWith('Compare the two ledgers');
    expect(calls.model).toHaveBeenCalledWith('model-b');
    expect(calls.effort).toHaveBeenCalledWith('high');
    expect(calls.autonomy).toHaveBeenCalledWith('bounded', 3);
  });

  const fails = () => Promise.reject(new Error('no'));
  it.each<[string, Partial<QueueEditTarget>, Partial<QueueEditSnapshot>, string[]]>([
    ['a model the catalog no longer lists', {}, { modelId: 'model-gone' }, [MODEL_UNAVAILABLE_NOTE]],
    ['a different model whose restore fails', { onRestoreModel: fails }, {}, [MODEL_NOT_RESTORED_NOTE]],
    ['a different model and no restore function', { onRestoreModel: undefined }, {}, [MODEL_NOT_RESTORABLE_NOTE]],
    ['an effort the model’s provider does not offer', {}, { effort: 'max' }, [EFFORT_UNAVAILABLE_NOTE]],
    ['a permission level whose restore fails', { onRestoreAutonomy: fails }, {}, [AUTONOMY_NOT_RESTORED_NOTE]],
    [
      'mentions the chat no longer has',
      { mentionEntities: [{ type: 'app', id: 'kept', name: 'Kept' }] },
      {
        workspaceContext: {
          mentions: [
            { type: 'app', id: 'kept', name: 'Kept' },
            { type: 'app', id: 'gone', name: 'Payroll' },
            { type: 'agent', id: 'kept', name: 'Closer' },
          ],
        },
      },
      ['Some mentions are no longer available: Payroll, Closer.'],
    ],
    ['an attachment that is gone', { loadAttachments: () => Promise.resolve({ files: [file('a.csv')], missingIds: ['u2'] }) }, { uploadIds: ['u1', 'u2'] }, [ATTACHMENTS_MISSING_NOTE]],
    ['attachments that cannot be loaded', { loadAttachments: fails }, { uploadIds: ['u1'] }, [ATTACHMENTS_NOT_LOADED_NOTE]],
  ])('notes %s', async (_case, overrides, snapshot, notes) => {
    const { value, calls } = target(overrides);
    await expect(restoreQueuedEdit({ ...SNAPSHOT, ...snapshot }, value)).resolves.toEqual(notes);
    expect(calls.text).toHaveBeenCalledWith(SNAPSHOT.content);
  });

  it('leaves the model alone when the catalog no longer lists it, and adds the loaded files in order', async () => {
    const { value, calls, added } = target({ loadAttachments: () => Promise.resolve({ files: [file('b.csv'), file('a.csv')], missingIds: [] }) });
    await restoreQueuedEdit({ ...SNAPSHOT, modelId: 'model-gone', uploadIds: ['u2', 'u1'] }, value);
    expect(calls.model).not.toHaveBeenCalled();
    expect(calls.effort).not.toHaveBeenCalled();
    expect(added).toEqual(['b.csv', 'a.csv']);
  });

  it('does not ask for the model when it is the chat’s present one', async () => {
    const { value, calls } = target({ currentModelId: 'model-b', onRestoreModel: undefined });
    await expect(restoreQueuedEdit(SNAPSHOT, value)).resolves.toEqual([]);
    expect(calls.effort).toHaveBeenCalledWith('high');
  });
});

describe('a draft in the way', () => {
  it.each([
    ['', false],
    ['   ', false],
    ['Compare the two ledgers ', false],
    ['Something else', true],
  ])('composer text %j is in the way: %s', (draft, inTheWay) => {
    expect(isDraftInTheWay(draft, { content: 'Compare the two ledgers' })).toBe(inTheWay);
  });
});

describe('the line of a failed action', () => {
  const canonical = { id: 'a', content: '', status: 'consumed' as const, sequence: 1, version: 2, createdAt: '2026-01-01T00:00:00Z', failureCode: null, failureMessage: null, canRetry: false };
  it.each([
    [new AgentMessageQueueMutationError('x', 'MESSAGE_QUEUE_STATE_CONFLICT', canonical), 'This message is already consumed in the canonical queue.'],
    [new AgentMessageQueueMutationError('x', 'MESSAGE_QUEUE_STATE_CONFLICT'), 'This message is already changed in the canonical queue.'],
    [new AgentMessageQueueMutationError('x', 'MESSAGE_QUEUE_HITL_PENDING'), QUEUE_DECISION_PENDING_TEXT],
    [new AgentMessageQueueMutationError('x', 'SOMETHING_ELSE'), QUEUE_ACTION_FAILED_TEXT],
    [new Error('network'), QUEUE_ACTION_FAILED_TEXT],
  ])('%s', (error, text) => {
    expect(queueActionErrorText(error)).toBe(text);
  });
});

describe('whether a failed claim may have taken the message', () => {
  const unreadable = new AgentMessageQueueMutationError('The queued message changed before the action was applied');
  const conflict = new AgentMessageQueueMutationError('x', 'MESSAGE_QUEUE_STATE_CONFLICT');
  it.each([
    ['a gateway page, the item gone from the queue', unreadable, false, true],
    ['a gateway page, the queue unreadable too', unreadable, null, true],
    ['a gateway page, the item still waiting', unreadable, true, false],
    ['a success that is not JSON, the item gone', new Error('The queue mutation response is invalid'), false, true],
    ['the server’s own conflict, the item gone', conflict, false, false],
  ])('%s', (_case, error, itemWaits, taken) => {
    expect(mayHaveTakenItem(error, itemWaits)).toBe(taken);
  });
});
