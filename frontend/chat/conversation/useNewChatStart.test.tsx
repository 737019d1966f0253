// The new chat's send with the creation and the uploads under the test's control: what "Retry"
// sends, which key each creation carries, the wait for files, and where a failed message goes.
import { act, renderHook, waitFor } from '@testing-library/react';
import type { ReactNode } from 'react';
import { MemoryRouter } from 'react-router';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { INITIAL_AUTONOMY } from './useChatConversation';
import type { CreateChatInput } from '../sessions/chatOperations';
import { useNewChatStart, type NewChatStartSettings } from './useNewChatStart';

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
