import { describe, expect, it, vi } from 'vitest';
import { LIVE_TURN_MESSAGE_ID, pendingMessageId, type ChatMessage } from '../messages/chatMessage';
import { firstTurnRefusal } from '../composer/composerSendRules';
import { parseComposerMessage } from '../composer/parseComposerMessage';
import { createAgentChatRuntime, type AgentChatRuntimeInput } from './agentChatRuntime';
import { rowKeyOf } from './rowKeys';
import { createStore } from './store';
import { attachmentOfFile, sentAttachment, type ComposerAttachmentAdapter } from './composerAttachments';

/** Holds files in the composer and sends them unchanged. */
function createLocalAttachmentAdapter(newId: () => string = () => crypto.randomUUID()): ComposerAttachmentAdapter {
  return { accept: '*', add: ({ file }) => attachmentOfFile(file, newId()), send: sentAttachment, remove: () => undefined };
}

const T0 = '2026-03-14T14:30:00.000Z';

function input(extra: Partial<AgentChatRuntimeInput> = {}): AgentChatRuntimeInput {
  return {
    messages: [],
    isRunning: false,
    isLoading: false,
    onNew: vi.fn(),
    onCancel: vi.fn(),
    attachmentAdapter: createLocalAttachmentAdapter(() => 'file-1'),
    uploadsReady: true,
    language: 'en',
    ...extra,
  };
}

function deferred(): { promise: Promise<void>; resolve(): void; reject(error: Error): void } {
  let resolve!: () => void;
  let reject!: (error: Error) => void;
  const promise = new Promise<void>((done, fail) => {
    resolve = done;
    reject = fail;
  });
  return { promise, resolve, reject };
}

const file = new File(['a,b'], 'ledger.csv', { type: 'text/csv' });

describe('whether the thread composer may send', () => {
  const cases: { name: string; text: string; withFile?: boolean; uploadsReady?: boolean; guard?: boolean; expected: boolean }[] = [
    { name: 'a text', text: 'hello', expected: true },
    { name: 'blank text', text: '  \n ', expected: false },
    { name: 'a file without text', text: '', withFile: true, expected: true },
    { name: 'files of the scope not ready to send', text: 'hello', uploadsReady: false, expected: false },
    { name: 'a guard that refuses', text: 'hello', guard: false, expected: false },
    { name: 'a guard that agrees', text: 'hello', guard: true, expected: true },
  ];
  it.each(cases)('$name: $expected', async ({ text, withFile = false, uploadsReady = true, guard, expected }) => {
    const runtime = createAgentChatRuntime(input({ uploadsReady }));
    runtime.composer.setText(text);
    if (withFile) await runtime.composer.addAttachment(file);
    if (guard !== undefined) runtime.composer.addSendGuard(() => guard);
    expect(runtime.composer.getState().canSend).toBe(expected);
  });

  it('follows the upload scope and the guard as they change, and not while a send is in progress', async () => {
    const sending = deferred();
    const first = input({ uploadsReady: false, onNew: () => sending.promise });
    const runtime = createAgentChatRuntime(first);
    runtime.composer.setText('hello');
    expect(runtime.composer.getState().canSend).toBe(false);
    expect(runtime.thread.getState().isDisabled).toBe(true);
    runtime.update({ ...first, uploadsReady: true });
    expect(runtime.composer.getState().canSend).toBe(true);
    expect(runtime.thread.getState().isDisabled).toBe(false);
    const removeGuard = runtime.composer.addSendGuard((draft) => draft.text.length < 4);
    expect(runtime.composer.getState().canSend).toBe(false);
    removeGuard();
    const sent = runtime.composer.send();
    runtime.composer.setText('next');
    expect(runtime.composer.getState()).toMatchObject({ isSending: true, canSend: false });
    sending.resolve();
    await sent;
    expect(runtime.composer.getState()).toMatchObject({ isSending: false, canSend: true });
  });
});

describe('sending from the thread composer', () => {
  it('empties the text at once and hands the text and files to the page', async () => {
    const accepted = deferred();
    const onNew = vi.fn(() => accepted.promise);
    const runtime = createAgentChatRuntime(input({ onNew }));
    runtime.composer.setText('Compare the ledger');
    await runtime.composer.addAttachment(file);
    const sent = runtime.composer.send();
    expect(runtime.composer.getState()).toMatchObject({ text: '', attachments: [] });
    accepted.resolve();
    await sent;
    expect(onNew).toHaveBeenCalledWith({
      text: 'Compare the ledger',
      attachments: [expect.objectContaining({ id: 'file-1', name: 'ledger.csv', file, status: { type: 'complete' } })],
    });
  });

  it('puts the text and files back into an empty composer when an attachment cannot be sent', async () => {
    const failing: ComposerAttachmentAdapter = { ...createLocalAttachmentAdapter(() => 'file-1'), send: () => Promise.reject(new Error('upload failed')) };
    const onNew = vi.fn();
    const error = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const runtime = createAgentChatRuntime(input({ onNew, attachmentAdapter: failing }));
    runtime.composer.setText('Compare the ledger');
    await runtime.composer.addAttachment(file);
    await runtime.composer.send();
    expect(runtime.composer.getState()).toMatchObject({ text: 'Compare the ledger', attachments: [expect.objectContaining({ id: 'file-1' })] });
    expect(onNew).not.toHaveBeenCalled();
    expect(error).toHaveBeenCalled();
  });

  it('puts a message that the page hands back into the empty composer, with its files', async () => {
    // The new chat hands back a text that starts with an unfinished command.
    const onNew = vi.fn(({ text }: { text: string }) => (firstTurnRefusal(parseComposerMessage(text), 0) === null ? undefined : ('returned' as const)));
    const runtime = createAgentChatRuntime(input({ onNew }));
    runtime.composer.setText('/summarise the ledger');
    await runtime.composer.addAttachment(file);
    await runtime.composer.send();
    expect(onNew).toHaveBeenCalledTimes(1);
    expect(runtime.composer.getState()).toMatchObject({ text: '/summarise the ledger', attachments: [expect.objectContaining({ id: 'file-1' })] });
    runtime.composer.setText('Summarise the ledger');
    await runtime.composer.send();
    expect(runtime.composer.getState()).toMatchObject({ text: '', attachments: [] });
  });

  it('keeps what the user typed meanwhile when an attachment cannot be sent', async () => {
    let fail!: (error: Error) => void;
    const failing: ComposerAttachmentAdapter = {
      ...createLocalAttachmentAdapter(() => 'file-1'),
      send: () => new Promise((_, reject) => (fail = reject)),
    };
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const runtime = createAgentChatRuntime(input({ attachmentAdapter: failing }));
    runtime.composer.setText('first');
    await runtime.composer.addAttachment(file);
    const sent = runtime.composer.send();
    runtime.composer.setText('second thoughts');
    fail(new Error('upload failed'));
    await sent;
    expect(runtime.composer.getState().text).toBe('second thoughts');
  });

  it('sends nothing when it may not send', async () => {
    const onNew = vi.fn();
    const runtime = createAgentChatRuntime(input({ onNew }));
    runtime.composer.setText('   ');
    await runtime.composer.send();
    expect(onNew).not.toHaveBeenCalled();
    expect(runtime.composer.getState().text).toBe('   ');
  });

  it('refuses a file the adapter cannot attach, leaving the composer as it was', async () => {
    const refusing: ComposerAttachmentAdapter = {
      ...createLocalAttachmentAdapter(),
      add: () => {
        throw new Error('Unsupported type.');
      },
    };
    const runtime = createAgentChatRuntime(input({ attachmentAdapter: refusing }));
    await expect(runtime.composer.addAttachment(file)).rejects.toThrow('Unsupported type.');
    expect(runtime.composer.getState().attachments).toEqual([]);
    const withoutAttachments = createAgentChatRuntime(input({ attachmentAdapter: null }));
    await expect(withoutAttachments.composer.addAttachment(file)).rejects.toThrow('This composer takes no attachments.');
  });

  it('removes a file through the adapter', async () => {
    const adapter = { ...createLocalAttachmentAdapter(() => 'file-1'), remove: vi.fn() };
    const runtime = createAgentChatRuntime(input({ attachmentAdapter: adapter }));
    await runtime.composer.addAttachment(file);
    await runtime.composer.removeAttachment('file-1');
    expect(runtime.composer.getState().attachments).toEqual([]);
    expect(adapter.remove).toHaveBeenCalledWith(attachmentOfFile(file, 'file-1'));
  });
});

describe('cancelling', () => {
  it.each([true, false])('reaches the page whether or not a turn runs (running: %s)', (isRunning) => {
    const onCancel = vi.fn();
    const runtime = createAgentChatRuntime(input({ isRunning, onCancel }));
    expect(runtime.composer.getState().canCancel).toBe(true);
    runtime.composer.cancel();
    expect(onCancel).toHaveBeenCalledTimes(1);
  });
});

describe('editing a sent message', () => {
  const sent: ChatMessage = { id: 'u1', role: 'user', content: 'Compare March\n\n[File adjunto: a.csv; 3 bytes; text/csv]', createdAt: T0 };

  it('opens with the message text, and Cancel ends editing without sending', () => {
    const onEdit = vi.fn();
    const runtime = createAgentChatRuntime(input({ messages: [sent], onEdit }));
    runtime.startEdit('u1');
    const editor = runtime.editComposer();
    expect(runtime.thread.getState().editingMessageId).toBe('u1');
    expect(editor?.getState()).toMatchObject({ text: 'Compare March', canCancel: true });
    editor?.cancel();
    expect(runtime.thread.getState().editingMessageId).toBeNull();
    expect(runtime.editComposer()).toBeNull();
    expect(onEdit).not.toHaveBeenCalled();
  });

  it('resends the edited text to the page and ends editing', async () => {
    const onEdit = vi.fn();
    const runtime = createAgentChatRuntime(input({ messages: [sent], onEdit }));
    runtime.startEdit('u1');
    const editor = runtime.editComposer();
    editor?.setText('Compare April');
    await editor?.send();
    expect(onEdit).toHaveBeenCalledWith({ messageId: 'u1', text: 'Compare April' });
    expect(runtime.thread.getState().editingMessageId).toBeNull();
  });

  it('edits only user messages', () => {
    const runtime = createAgentChatRuntime(input({ messages: [{ ...sent, id: 'a1', role: 'assistant' }] }));
    runtime.startEdit('a1');
    expect(runtime.editComposer()).toBeNull();
  });
});

describe('the thread state', () => {
  const question: ChatMessage = { id: 'u1', role: 'user', content: 'hello', createdAt: T0 };
  const answer: ChatMessage = { id: 'a1', role: 'assistant', content: 'hi', createdAt: T0 };

  it('keeps the display of messages whose record did not change, and converts again for a new language', () => {
    const first = input({ messages: [question, answer] });
    const runtime = createAgentChatRuntime(first);
    const before = runtime.thread.getState().messages;
    expect(before.map((message) => [message.display.id, message.sources[0]])).toEqual([
      ['u1', question],
      ['a1', answer],
    ]);
    const live: ChatMessage = { id: '__agent-turn-live__', role: 'assistant', content: '', createdAt: T0 };
    runtime.update({ ...first, messages: [question, answer, live] });
    const after = runtime.thread.getState().messages;
    expect(after[0]).toBe(before[0]);
    expect(after[1]).toBe(before[1]);
    runtime.update({ ...first, messages: [question, answer, live] });
    expect(runtime.thread.getState().messages).toBe(after);
    runtime.update({ ...first, messages: [question, answer, live], language: 'es' });
    expect(runtime.thread.getState().messages[0]).not.toBe(before[0]);
  });

  it('keeps the display of a record made again with the same fields, and not of one that changed', () => {
    const first = input({ messages: [question, { ...answer }] });
    const runtime = createAgentChatRuntime(first);
    const [, before] = runtime.thread.getState().messages;
    runtime.update({ ...first, messages: [question, { ...answer }] });
    expect(runtime.thread.getState().messages[1]).toBe(before);
    runtime.update({ ...first, messages: [question, { ...answer, content: 'hi there' }] });
    expect(runtime.thread.getState().messages[1]?.display.content).toEqual([{ type: 'text', text: 'hi there' }]);
    runtime.update({ ...first, messages: [question, { ...answer, content: 'hi there', stopped: true }] });
    expect(runtime.thread.getState().messages[1]?.sources[0]?.stopped).toBe(true);
  });

  it('keys another chat’s rows afresh, and a chat that gets its id by its first send keeps its rows’ keys', () => {
    const pending: ChatMessage = { id: pendingMessageId('k1'), role: 'user', content: 'hello', createdAt: T0 };
    const live: ChatMessage = { id: LIVE_TURN_MESSAGE_ID, role: 'assistant', content: '', createdAt: T0 };
    const keysOf = (runtime: ReturnType<typeof createAgentChatRuntime>) => {
      const { messages, rowKeys } = runtime.thread.getState();
      return messages.map((message) => rowKeyOf(rowKeys, message.display.id));
    };
    // One runtime serves the project's threads: its first send is live when the view turns to another.
    const first = input({ chatId: 'c1', messages: [pending, live] });
    const runtime = createAgentChatRuntime(first);
    const firstKeys = keysOf(runtime);
    runtime.update({ ...first, chatId: 'c2', messages: [question, answer] });
    expect(keysOf(runtime)).toEqual(['u1', 'a1']);
    runtime.update({ ...first, chatId: 'c2', messages: [question, answer, pending, live] });
    expect(keysOf(runtime).filter((key) => firstKeys.includes(key))).toEqual([]);

    const unsaved = input({ messages: [pending] });
    const made = createAgentChatRuntime(unsaved);
    made.update({ ...unsaved, chatId: 'c3', messages: [pending, live] });
    const sentKeys = keysOf(made);
    made.update({ ...unsaved, chatId: 'c3', messages: [question, answer] });
    expect(keysOf(made)).toEqual(sentKeys);
  });

  describe('the reply in progress', () => {
    const LIVE = '__agent-turn-live__';
    const placeholder: ChatMessage = { id: LIVE, role: 'assistant', content: '', createdAt: T0, publicProgress: 'Reading', planDocuments: [{ version: 1 }] };
    const streamed = (text: string): ChatMessage => ({ id: LIVE, role: 'assistant', content: '', createdAt: T0, timeline: [{ type: 'text', text }] });
    const textOf = (runtime: ReturnType<typeof createAgentChatRuntime>) =>
      runtime.thread.getState().messages.at(-1)?.display.content.flatMap((part) => (part.type === 'text' ? [part.text] : [])).join('');

    it('shows each streamed change in its row alone, keeping the rows before it and what the page added to the row', () => {
      const live = createStore<ChatMessage | null>(streamed('Three'));
      const first = input({ messages: [question, answer, placeholder], liveMessage: live });
      const runtime = createAgentChatRuntime(first);
      const stop = runtime.followLiveMessage();
      const [askedBefore, answeredBefore] = runtime.thread.getState().messages;
      expect(textOf(runtime)).toBe('Three');
      live.setState(streamed('Three entries'));
      const after = runtime.thread.getState().messages;
      expect(textOf(runtime)).toBe('Three entries');
      expect(after[0]).toBe(askedBefore);
      expect(after[1]).toBe(answeredBefore);
      // The page's field stays; the turn's field the current record no longer has goes.
      expect(after[2]?.sources[0]).toMatchObject({ planDocuments: [{ version: 1 }] });
      expect(after[2]?.sources[0]).not.toHaveProperty('publicProgress');
      // The page handing the same list again shows the current record, not the row it built.
      runtime.update({ ...first });
      expect(runtime.thread.getState().messages).toBe(after);
      stop();
      live.setState(streamed('Three entries differ'));
      expect(textOf(runtime)).toBe('Three entries');
    });

    it.each([
      { name: 'no record of the reply', messages: [question, placeholder], current: null },
      { name: 'a record whose row the list does not hold', messages: [question, answer], current: streamed('Other') },
    ])('leaves the list as the page built it with $name', ({ messages, current }) => {
      const live = createStore<ChatMessage | null>(streamed('Before'));
      const runtime = createAgentChatRuntime(input({ messages, liveMessage: live }));
      runtime.followLiveMessage();
      live.setState(current);
      expect(runtime.thread.getState().messages.map((message) => message.sources[0])).toEqual(messages);
    });
  });

  it('announces "thread.runStart" when the thread begins running', () => {
    const first = input();
    const runtime = createAgentChatRuntime(first);
    const listener = vi.fn();
    runtime.onRunStart(listener);
    runtime.update({ ...first, isRunning: true });
    runtime.update({ ...first, isRunning: true });
    runtime.update({ ...first, isRunning: false });
    runtime.update({ ...first, isRunning: true });
    expect(listener).toHaveBeenCalledTimes(2);
  });

  it('offers editing, reloading and feedback only with the page’s operations and chat', () => {
    const onReload = vi.fn();
    const runtime = createAgentChatRuntime(input({ onReload, chatId: 'c1', attachmentAdapter: null }));
    expect(runtime.thread.getState().capabilities).toEqual({ cancel: true, edit: false, reload: true, attachments: false, dictation: false, feedback: true });
    runtime.reload('u1');
    expect(onReload).toHaveBeenCalledWith('u1');
  });
});
