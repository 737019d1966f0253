// The new chat's send with the creation and the uploads under the test's control: what "Retry"
// sends, which key each creation carries, the wait for files, and where a failed message goes.
import { act, renderHook, waitFor } from '@testing-library/react';
import type { ReactNode } from 'react';
import { MemoryRouter } from 'react-router';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { INITIAL_AUTONOMY } from './useChatConversation';
import { getPendingSend } from '../runs/pendingSends';
import type { CreateChatInput } from '../sessions/chatOperations';
import { useNewChatStart, type NewChatStartSettings } from './useNewChatStart';
import { takeCarriedComposerFiles } from '../composer/carriedComposerFiles';
import { composerDraftStorageKey } from '../composer/composerDrafts';
import { AnnotationSessionContext } from '../annotations/annotationSession';
import { testDraft, testSession } from '../annotations/annotationTestDrafts';

const mocks = vi.hoisted(() => ({
  createChat: vi.fn<(input: CreateChatInput) => Promise<unknown>>(),
  transfers: new Map<File, Promise<string>>(),
}));

vi.mock('../sessions/chatOperations', () => ({ createChat: mocks.createChat, notifyChatsChanged: () => undefined }));
vi.mock('../uploads/pageUploads', () => ({
  currentUploadLimits: () => ({ maxFilesPerTurn: 3 }),
  uploadManager: {
    entryForFile: (file: File) => (mocks.transfers.has(file) ? { localId: file.name } : undefined),
    whenTransferred: (localId: string) => [...mocks.transfers].find(([file]) => file.name === localId)?.[1] ?? Promise.resolve(localId),
  },
}));

const wrapper = ({ children }: { children: ReactNode }) => <MemoryRouter initialEntries={['/chat/new']}>{children}</MemoryRouter>;

function settings(extra: Partial<NewChatStartSettings> = {}): NewChatStartSettings {
  return {
    isComposerEmpty: () => true,
    composerText: () => '',
    projectId: null,
    projectName: undefined,
    filterText: null,
    modelId: 'model-1',
    effort: 'medium',
    turnEffort: 'medium',
    autonomy: INITIAL_AUTONOMY,
    ...extra,
  };
}

function renderStart(initial: Partial<NewChatStartSettings> = {}) {
  return renderHook((props: Partial<NewChatStartSettings>) => useNewChatStart(settings(props)), { wrapper, initialProps: initial });
}

beforeEach(() => {
  mocks.createChat.mockReset();
  mocks.transfers.clear();
  sessionStorage.clear();
});

describe('what "Retry" sends', () => {
  it('keeps the failed message when a later message is refused before any creation', async () => {
    mocks.createChat.mockRejectedValueOnce(new Error('down'));
    const { result } = renderStart();
    await act(() => result.current.send('Close March', []));
    expect(result.current.error).toBe('The chat could not be started. Your text remains here.');

    for (const refused of ['/summarize', '   ']) {
      expect(await act(() => result.current.send(refused, []))).toBe('returned');
      expect(result.current.lastSent()).toEqual({ text: 'Close March', files: [] });
    }
    expect(mocks.createChat).toHaveBeenCalledTimes(1);
  });
});

describe('a failed creation while the composer holds new text', () => {
  const ledger = new File(['a,b'], 'ledger.csv', { type: 'text/csv' });

  const startFailed = 'The chat could not be started. Your text remains here.';
  it.each([
    { name: 'an empty composer takes the message back', composerEmpty: true, stop: false, failed: null, error: startFailed },
    { name: 'a composer with new text leaves the message in the thread', composerEmpty: false, stop: false, failed: 'Close March', error: startFailed },
    { name: 'a stop with new text in the composer leaves the message too, without an error', composerEmpty: false, stop: true, failed: 'Close March', error: null },
  ])('$name', async ({ composerEmpty, stop, failed, error }) => {
    mocks.createChat.mockImplementationOnce(
      ({ signal }) => new Promise((_, reject) => (stop ? signal?.addEventListener('abort', () => reject(new Error('aborted'))) : reject(new Error('down')))),
    );
    const { result } = renderStart({ isComposerEmpty: () => composerEmpty });
    let sent!: Promise<unknown>;
    act(() => {
      sent = result.current.send('Close March', [ledger]);
    });
    await waitFor(() => expect(mocks.createChat).toHaveBeenCalled());
    if (stop) act(() => result.current.cancel());
    expect(await act(() => sent)).toBe('returned');
    expect(result.current.pendingMessage).toBeNull();
    expect(result.current.failedMessage?.content ?? null).toBe(failed);
    expect(result.current.error).toBe(error);
  });

  it('sends the failed message with its own files on "Retry", under the same key, and keeps it shown when it fails again', async () => {
    mocks.createChat.mockRejectedValueOnce(new Error('down')).mockRejectedValueOnce(new Error('down')).mockResolvedValueOnce({ id: 'chat-7', title: null, projectId: null });
    const { result } = renderStart({ isComposerEmpty: () => false });
    await act(() => result.current.send('Close March', [ledger]));
    await act(() => result.current.retry());
    expect(result.current.failedMessage).toMatchObject({ content: 'Close March', attachments: [expect.objectContaining({ name: 'ledger.csv' })] });

    await act(() => result.current.retry());
    const keys = mocks.createChat.mock.calls.map(([input]) => input.idempotencyKey);
    expect(new Set(keys).size).toBe(1);
    expect(getPendingSend('chat-7')).toMatchObject({ content: 'Close March', files: [ledger], key: keys[0] });
  });
});

describe('the wait for the files of the first message', () => {
  const ledger = new File(['a,b'], 'ledger.csv', { type: 'text/csv' });

  it('shows the message with Stop while a transfer stalls, and Stop ends the wait silently', async () => {
    mocks.transfers.set(ledger, new Promise<string>(() => undefined));
    const { result } = renderStart();
    let sent!: Promise<unknown>;
    act(() => {
      sent = result.current.send('Match these', [ledger]);
    });
    expect(result.current.sending).toBe(true);
    expect(result.current.pendingMessage).toMatchObject({ role: 'user', content: 'Match these', attachments: [expect.objectContaining({ name: 'ledger.csv' })] });

    act(() => result.current.cancel());
    expect(await act(() => sent)).toBe('returned');
    expect(result.current).toMatchObject({ sending: false, pendingMessage: null, error: null });
    expect(mocks.createChat).not.toHaveBeenCalled();
  });

  it('takes the message back with the transfer failure, and a later send goes', async () => {
    mocks.transfers.set(ledger, Promise.reject(new Error('The file is too large.')));
    mocks.createChat.mockReturnValueOnce(new Promise(() => undefined));
    const { result } = renderStart();
    expect(await act(() => result.current.send('Match these', [ledger]))).toBe('returned');
    expect(result.current).toMatchObject({ sending: false, pendingMessage: null, error: 'The file is too large.' });

    act(() => void result.current.send('Match these', []));
    expect(result.current).toMatchObject({ sending: true, error: null });
    await waitFor(() => expect(mocks.createChat).toHaveBeenCalledTimes(1));
  });
});

describe('what the composer holds when the chat is created', () => {
  it('carries the text and the files attached while the creation was held to the chat\'s composer', async () => {
    let created!: (chat: unknown) => void;
    mocks.createChat.mockReturnValueOnce(new Promise((resolve) => (created = resolve)));
    const later = new File(['x'], 'later.csv', { type: 'text/csv' });
    const composer = { text: '', files: [] as File[] };
    const { result } = renderStart({ composerText: () => composer.text, composerFiles: () => composer.files });
    let sent!: Promise<unknown>;
    act(() => {
      sent = result.current.send('Close March', []);
    });
    await waitFor(() => expect(mocks.createChat).toHaveBeenCalledTimes(1));
    composer.text = 'And then April';
    composer.files = [later];
    created({ id: 'chat-9', title: null, projectId: null });
    await act(() => sent);
    expect(takeCarriedComposerFiles('chat-9')).toEqual([later]);
    expect(takeCarriedComposerFiles('chat-9')).toEqual([]);
    expect(sessionStorage.getItem(composerDraftStorageKey('chat-9'))).toContain('And then April');
  });
});

describe('the annotation drafts of the new chat', () => {
  it.each([
    { case: 'with drafts, they move to the created chat', drafts: [testDraft('a1', 'Why?')], claims: ['chat-9'] },
    { case: 'without drafts, the session stays', drafts: [], claims: [] },
  ])('$case', async ({ drafts, claims }) => {
    mocks.createChat.mockResolvedValueOnce({ id: 'chat-9', title: null, projectId: null });
    const claimed: string[] = [];
    const session = testSession({ drafts }, (chatId) => claimed.push(chatId));
    const { result } = renderHook(() => useNewChatStart(settings()), {
      wrapper: ({ children }) => (
        <MemoryRouter initialEntries={['/chat/new']}>
          <AnnotationSessionContext.Provider value={session}>{children}</AnnotationSessionContext.Provider>
        </MemoryRouter>
      ),
    });
    expect(await act(() => result.current.send('Why?', []))).toBeUndefined();
    expect(claimed).toEqual(claims);
  });
});
