import { describe, expect, it, vi } from 'vitest';
import { clearPendingSend, getPendingSend, setPendingSend, type PendingSend } from '../runs/pendingSends';
import { addPendingJournalEntry, parkJournalEntry, settleJournalEntry } from '../runs/sendJournal';
import { createFirstSendRegistry, createFirstTurnSend, firstTurnAction, type FirstTurnFacts, type FirstTurnSubmit, type FirstTurnView } from './firstTurnSend';

const SEND: PendingSend = { content: 'Compare it with the bank', files: [], key: 'first-key' };
const INITIAL: PendingSend = { content: 'Draft the memo', files: [], key: 'initial-key' };

const FACTS: FirstTurnFacts = {
  holdsFirstMessage: false,
  chatId: 'chat-1',
  started: false,
  waits: false,
  pendingSend: SEND,
  initialFirstSend: null,
  replyShown: false,
  sending: false,
  inFlight: false,
  parked: () => false,
  delivered: () => false,
};

describe('whether a view sends the first turn now', () => {
  it.each<[string, Partial<FirstTurnFacts>, ReturnType<typeof firstTurnAction>]>([
    ['a project view sends its pending send', {}, { type: 'send', send: SEND }],
    ['a project view has nothing to send without a pending send', { pendingSend: null, initialFirstSend: INITIAL }, null],
    ['a project view waits while a run is recovered or the drafts are read back', { waits: true }, null],
    ['a project view leaves a send whose reply shows', { replyShown: true }, null],
    ['a project view sends nothing while another turn is being sent', { sending: true }, null],
    ['a project view leaves a delivered send to the clear after its reply', { delivered: () => true }, null],
    ['a project view leaves a parked send to the user', { parked: () => true }, null],
    ['no view sends what another view of the chat is sending', { inFlight: true }, null],
    ['no view sends without a chat', { chatId: null }, null],
    ['a standalone view stores and sends its first message', { holdsFirstMessage: true, pendingSend: null, initialFirstSend: INITIAL }, { type: 'send', send: INITIAL }],
    ['a standalone view sends the stored send before its first message', { holdsFirstMessage: true, initialFirstSend: INITIAL }, { type: 'send', send: SEND }],
    ['a standalone view sends whatever shows or is sent meanwhile', { holdsFirstMessage: true, replyShown: true, sending: true }, { type: 'send', send: SEND }],
    ['a standalone view clears a send the server already settled', { holdsFirstMessage: true, delivered: () => true }, { type: 'clear' }],
    ['a standalone view leaves a parked send, delivered or not', { holdsFirstMessage: true, parked: () => true, delivered: () => true }, null],
    ['a standalone view sends nothing once it submitted a turn itself', { holdsFirstMessage: true, started: true }, null],
    ['a standalone view waits while a run is recovered or the drafts are read back', { holdsFirstMessage: true, waits: true, delivered: () => true }, null],
    ['a standalone view sends nothing another view of the chat is sending', { holdsFirstMessage: true, inFlight: true }, null],
  ])('%s', (_, change, expected) => {
    expect(firstTurnAction({ ...FACTS, ...change })).toEqual(expected);
  });

});

/** A view's facts for `chatId`, idle. */
function viewOf(chatId: string, change: Partial<FirstTurnView> = {}): FirstTurnView {
  return { chatId, started: false, waits: false, initialFirstSend: null, replyShown: false, sending: false, ...change };
}

/** A submission that stays in flight until `finish` is called. */
function heldSubmit() {
  let finish: (error?: Error) => void = () => undefined;
  const submit = vi.fn<FirstTurnSubmit>(
    () =>
      new Promise<void>((resolve, reject) => {
        finish = (error) => (error ? reject(error) : resolve());
      }),
  );
  return { submit, finish: (error?: Error) => finish(error) };
}

describe('the first turn send', () => {
  const noContext = () => Promise.resolve();

  it('sends once across two views of the chat, and again only after the first send ended', async () => {
    const chatId = crypto.randomUUID();
    setPendingSend(chatId, SEND);
    const registry = createFirstSendRegistry();
    const changes = vi.fn();
    registry.subscribe(changes);
    const first = createFirstTurnSend({ mode: { holdsFirstMessage: false }, refreshContext: noContext, registry });
    const second = createFirstTurnSend({ mode: { holdsFirstMessage: true }, refreshContext: noContext, registry });
    const { submit, finish } = heldSubmit();
    const delivered = vi.fn();

    first.sendIfDue(viewOf(chatId), submit, delivered);
    second.sendIfDue(viewOf(chatId), submit, delivered);
    first.sendIfDue(viewOf(chatId), submit, delivered);
    expect(submit).toHaveBeenCalledTimes(1);
    expect(submit).toHaveBeenCalledWith(SEND.content, expect.objectContaining({ key: SEND.key, files: SEND.files, onAccepted: delivered, onQueued: delivered }));
    expect(registry.has(chatId)).toBe(true);

    // A failed send ends the mark too, so the next view's decision may send it again.
    finish(new Error('offline'));
    await vi.waitFor(() => expect(registry.has(chatId)).toBe(false));
    expect(changes).toHaveBeenCalledTimes(2);
    second.sendIfDue(viewOf(chatId), submit, delivered);
    expect(submit).toHaveBeenCalledTimes(2);
    clearPendingSend(chatId);
  });

  it('stores the standalone view first message as the pending send while it goes out', () => {
    const chatId = crypto.randomUUID();
    const part = createFirstTurnSend({ mode: { holdsFirstMessage: true }, refreshContext: noContext, registry: createFirstSendRegistry() });
    part.sendIfDue(viewOf(chatId, { initialFirstSend: INITIAL }), heldSubmit().submit, () => undefined);
    expect(getPendingSend(chatId)).toBe(INITIAL);
    clearPendingSend(chatId);
  });

  it('reads the journal: a delivered standalone send is cleared unsent, a parked one stays unsent', () => {
    const delivered = crypto.randomUUID();
    const parked = crypto.randomUUID();
    for (const chatId of [delivered, parked]) {
      setPendingSend(chatId, SEND);
      addPendingJournalEntry(chatId, SEND.key, '{}');
    }
    settleJournalEntry(delivered, SEND.key);
    parkJournalEntry(parked, SEND.key, 'The agent could not start');
    const part = createFirstTurnSend({ mode: { holdsFirstMessage: true }, refreshContext: noContext, registry: createFirstSendRegistry() });
    const { submit } = heldSubmit();
    part.sendIfDue(viewOf(delivered), submit, () => undefined);
    part.sendIfDue(viewOf(parked), submit, () => undefined);
    expect(submit).not.toHaveBeenCalled();
    expect(getPendingSend(delivered)).toBeUndefined();
    expect(getPendingSend(parked)).toBe(SEND);
    clearPendingSend(parked);
  });

  it('clears a replied pending send once the context is read, reading it again until that succeeds', async () => {
    const chatId = crypto.randomUUID();
    setPendingSend(chatId, SEND);
    let reads = 0;
    const refreshContext = vi.fn(() => {
      reads += 1;
      return reads < 3 ? Promise.reject(new Error('busy')) : Promise.resolve();
    });
    const part = createFirstTurnSend({ mode: { holdsFirstMessage: false }, refreshContext, clearRetryMs: 1 });
    expect(part.clearWhenReplied(chatId, SEND, false)).toBeUndefined();
    expect(createFirstTurnSend({ mode: { holdsFirstMessage: true }, refreshContext }).clearWhenReplied(chatId, SEND, true)).toBeUndefined();
    expect(refreshContext).not.toHaveBeenCalled();

    part.clearWhenReplied(chatId, SEND, true);
    await vi.waitFor(() => expect(getPendingSend(chatId)).toBeUndefined());
    expect(refreshContext).toHaveBeenCalledTimes(3);
  });

  it('stops clearing once the view lets go', async () => {
    const chatId = crypto.randomUUID();
    setPendingSend(chatId, SEND);
    let signal: AbortSignal | undefined;
    const refreshContext = vi.fn((_: string, read: AbortSignal) => {
      signal = read;
      return Promise.reject(new Error('busy'));
    });
    const stop = createFirstTurnSend({ mode: { holdsFirstMessage: false }, refreshContext, clearRetryMs: 60_000 }).clearWhenReplied(chatId, SEND, true);
    stop?.();
    expect(signal?.aborted).toBe(true);
    await Promise.resolve();
    expect(refreshContext).toHaveBeenCalledTimes(1);
    expect(getPendingSend(chatId)).toBe(SEND);
    clearPendingSend(chatId);
  });

  it('reloads the chat on the run announcements only while the first reply is awaited', async () => {
    const listeners: (() => Promise<unknown>)[] = [];
    const subscribeRunAnnouncements = vi.fn((listener: () => Promise<unknown>) => {
      listeners.push(listener);
      return () => listeners.splice(listeners.indexOf(listener), 1);
    });
    const part = createFirstTurnSend({ mode: { holdsFirstMessage: false }, refreshContext: noContext, subscribeRunAnnouncements });
    const reload = vi.fn(() => Promise.resolve());
    expect(part.followRunAnnouncements('chat-1', false, reload)).toBeUndefined();
    expect(part.followRunAnnouncements(null, true, reload)).toBeUndefined();
    const stop = part.followRunAnnouncements('chat-1', true, reload);
    await listeners[0]?.();
    expect(reload).toHaveBeenCalledWith('chat-1');
    stop?.();
    expect(listeners).toEqual([]);
  });
});
