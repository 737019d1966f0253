import { act, renderHook } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { dispatchWindowEvent, SESSION_SOURCE_OPENED_EVENT, SOURCE_CITATION_OPENED_EVENT } from '../../platform/events';
import { NEW_CHAT_KEY } from '../../workspace/contracts';
import { notifyArtifactSaved } from './sessionSourcesEvents';
import { useSessionSourceOpener } from './useSessionSources';

function opener(chatId: string) {
  const open = vi.fn();
  renderHook(() => useSessionSourceOpener(chatId, open));
  return open;
}

describe('useSessionSourceOpener', () => {
  it('opens the files its own chat asks for, never another chat’s', () => {
    const open = opener('chat-1');
    act(() => dispatchWindowEvent(SESSION_SOURCE_OPENED_EVENT, { chatId: 'chat-2', source: { id: 'u2', name: 'other.pdf', bytes: 10, viewerKind: 'pdf' } }));
    act(() => dispatchWindowEvent(SESSION_SOURCE_OPENED_EVENT, { chatId: 'chat-1', source: { id: 'u1', name: 'ledger.csv', bytes: 10, viewerKind: 'text' } }));
    expect(open.mock.calls).toEqual([[{ id: 'u1', name: 'ledger.csv', bytes: 10, contentType: '', viewerKind: 'text', createdAt: '' }]]);
  });

  it('opens an artifact published in the chat', () => {
    const open = opener('chat-1');
    act(() => notifyArtifactSaved({ chatId: 'chat-2', artifactId: 'a2', title: 'Elsewhere', version: 1 }));
    act(() => notifyArtifactSaved({ chatId: 'chat-1', artifactId: 'a1', title: 'Close summary', version: 3 }));
    expect(open.mock.calls).toEqual([
      [{ id: 'artifact:a1', name: 'Close summary', bytes: 0, contentType: 'text/html', viewerKind: 'html', createdAt: '', artifactVersion: 3 }],
    ]);
  });

  it('opens a cited chat file, leaving a cited project document to the project', () => {
    const open = opener('chat-1');
    act(() => dispatchWindowEvent(SOURCE_CITATION_OPENED_EVENT, { uploadId: 'd1', projectId: 'p1', documentId: 'doc-1', page: 2, name: 'policy.pdf', viewerKind: 'pdf' }));
    act(() => dispatchWindowEvent(SOURCE_CITATION_OPENED_EVENT, { uploadId: 'u1', page: 3, name: 'statement.pdf', viewerKind: 'pdf' }));
    act(() => dispatchWindowEvent(SOURCE_CITATION_OPENED_EVENT, { uploadId: 'u2', page: 0, name: 'notes.bin' }));
    expect(open.mock.calls).toEqual([
      [{ id: 'u1', name: 'statement.pdf', bytes: 0, contentType: 'application/pdf', viewerKind: 'pdf', createdAt: '' }],
      [{ id: 'u2', name: 'notes.bin', bytes: 0, contentType: 'application/octet-stream', viewerKind: 'download', createdAt: '' }],
    ]);
  });

  it('opens nothing for the unsaved new chat', () => {
    const open = opener(NEW_CHAT_KEY);
    act(() => dispatchWindowEvent(SESSION_SOURCE_OPENED_EVENT, { chatId: NEW_CHAT_KEY, source: { id: 'u1', name: 'a.pdf', bytes: 1, viewerKind: 'pdf' } }));
    act(() => dispatchWindowEvent(SOURCE_CITATION_OPENED_EVENT, { uploadId: 'u1', page: 1, name: 'a.pdf' }));
    expect(open).not.toHaveBeenCalled();
  });
});
