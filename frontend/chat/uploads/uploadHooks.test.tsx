import { act, render, renderHook, screen } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { clearDraftUploadKey, draftUploadKey } from './draftUploadKeys';
import { useUploadManagerSnapshot, useUploadScope, type UploadScopeSource } from './uploadHooks';
import { projectIdForChat } from './uploadLiveUpdates';
import { createUploadManager, type UploadManager } from './uploadManager';
import type { UploadScope } from './uploadRecords';
import type { UploadSessionsApi } from './uploadSessionsApi';

beforeEach(() => {
  sessionStorage.clear();
});

describe('draft keys and the upload scope', () => {
  it('keeps one draft key per slot in the tab, and hands out a fresh one after it is cleared', () => {
    const { result, rerender } = renderHook<UploadScope | null, UploadScopeSource>((source) => useUploadScope(source), {
      initialProps: { draftSlot: 'new-chat' },
    });
    const first = result.current;
    expect(first).toEqual({ draftKey: sessionStorage.getItem('qnt:upload-draft-key:new-chat') });
    rerender({ draftSlot: 'new-chat' });
    expect(result.current).toBe(first);
    act(() => clearDraftUploadKey('new-chat'));
    expect(result.current).not.toEqual(first);
    expect(result.current).toEqual({ draftKey: sessionStorage.getItem('qnt:upload-draft-key:new-chat') });

    rerender({ draftSlot: 'project:p1', projectId: 'p1' });
    expect(result.current).toMatchObject({ projectId: 'p1' });
    rerender({ chatId: 'chat-1', projectId: 'p1', draftSlot: 'project:p1' });
    expect(result.current).toEqual({ chatId: 'chat-1' });
    expect(projectIdForChat('chat-1')).toBe('p1');
    rerender({});
    expect(result.current).toBeNull();
  });

  it('keeps one key per slot for the page when session storage refuses', () => {
    vi.spyOn(Storage.prototype, 'getItem').mockImplementation(() => {
      throw new Error('refused');
    });
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new Error('refused');
    });
    const key = draftUploadKey('new-chat');
    expect(draftUploadKey('new-chat')).toBe(key);
    expect(draftUploadKey('project:p1')).not.toBe(key);
  });
});

describe('useUploadManagerSnapshot', () => {
  it('renders again after each change, with a selector that builds new values', async () => {
    const never = () => new Promise<never>(() => undefined);
    const api: UploadSessionsApi = { limits: never, init: never, refreshParts: never, complete: never, abort: never, status: never, setDestination: never };
    const manager = createUploadManager({ api, putPart: never, storage: null, events: null });
    const select = (current: Pick<UploadManager, 'entries'>) => current.entries({ chatId: 'c1' }).map((entry) => `${entry.name}:${entry.phase}`);
    function Names() {
      const names = useUploadManagerSnapshot(select, manager);
      return <p>{names.join(', ') || 'none'}</p>;
    }
    render(<Names />);
    expect(screen.getByText('none')).toBeInTheDocument();
    await act(async () => {
      manager.add({ chatId: 'c1' }, [new File(['abc'], 'a.txt')]);
      await Promise.resolve();
    });
    expect(screen.getByText('a.txt:transferring')).toBeInTheDocument();
  });
});
