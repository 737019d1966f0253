// The chat's sources as a view holds them, the opener that turns the chat's requests to show a
// source into tabs, and the files of the chat already promoted to its project's Documents.
import { useCallback, useEffect, useEffectEvent, useState } from 'react';
import {
  ARTIFACT_SAVED_EVENT,
  onWindowEvent,
  PROJECT_DOCUMENTS_CHANGED_EVENT,
  SESSION_SOURCE_OPENED_EVENT,
  SESSION_SOURCES_CHANGED_EVENT,
  SOURCE_CITATION_OPENED_EVENT,
  useAbortableLoad,
} from '../../platform';
import { fetchProjectDocuments, NEW_CHAT_KEY } from '../../workspace/contracts';
import { loadSessionSources } from './sessionSources';
import { artifactAsDocument, isSourceViewerKind, type SourceEntry } from './sessionSourceRecords';

export type SessionSourcesState = 'loading' | 'error' | readonly SourceEntry[];

const NO_SOURCES: readonly SourceEntry[] = [];
const noSources = () => Promise.resolve(NO_SOURCES);

function isSavedChat(chatId: string | null | undefined): chatId is string {
  return typeof chatId === 'string' && chatId !== '' && chatId !== NEW_CHAT_KEY;
}

/**
 * The chat's sources, read while `enabled` and again on `reload` and on each change announced for
 * the chat; a superseded load is aborted and stores nothing. The unsaved new chat has none.
 */
export function useSessionSources(chatId: string | null | undefined, enabled = true): [SessionSourcesState, () => void] {
  const isSaved = isSavedChat(chatId);
  const key = enabled ? (isSaved ? `chat:${chatId}` : 'none') : null;
  const { state, retry } = useAbortableLoad(key, (signal) => (isSaved ? loadSessionSources(chatId, signal) : noSources()));

  useEffect(() => {
    if (!isSaved) return undefined;
    return onWindowEvent(SESSION_SOURCES_CHANGED_EVENT, (event) => {
      if (event.detail.chatId === chatId) retry();
    });
  }, [chatId, isSaved, retry]);

  const value: SessionSourcesState = state.status === 'ready' ? state.data : state.status;
  return [value, retry];
}

/**
 * While mounted, opens the sources the page asks for in this chat: an opened file, a published
 * artifact, and a cited file that is not a project document (those open in the project's own
 * viewer).
 */
export function useSessionSourceOpener(chatId: string | null | undefined, open: (source: SourceEntry) => void): void {
  const openSource = useEffectEvent(open);
  const isSaved = isSavedChat(chatId);
  useEffect(() => {
    if (!isSaved) return undefined;
    const stops = [
      onWindowEvent(SESSION_SOURCE_OPENED_EVENT, ({ detail }) => {
        if (detail.chatId !== chatId) return;
        const { source } = detail;
        openSource({
          id: source.id,
          name: source.name,
          bytes: source.bytes,
          contentType: source.contentType ?? '',
          viewerKind: isSourceViewerKind(source.viewerKind) ? source.viewerKind : 'download',
          createdAt: source.createdAt ?? '',
        });
      }),
      onWindowEvent(ARTIFACT_SAVED_EVENT, ({ detail }) => {
        if (detail.chatId !== chatId) return;
        openSource(artifactAsDocument({ id: detail.artifactId, title: detail.title, version: detail.version }));
      }),
      onWindowEvent(SOURCE_CITATION_OPENED_EVENT, ({ detail }) => {
        if (detail.projectId !== undefined && detail.documentId !== undefined) return;
        const viewerKind = isSourceViewerKind(detail.viewerKind) ? detail.viewerKind : 'download';
        openSource({
          id: detail.uploadId,
          name: detail.name,
          bytes: 0,
          contentType: detail.viewerKind === 'pdf' ? 'application/pdf' : 'application/octet-stream',
          viewerKind,
          createdAt: '',
        });
      }),
    ];
    return () => {
      for (const stop of stops) stop();
    };
  }, [chatId, isSaved]);
}

const NO_PROMOTIONS: ReadonlyMap<string, string> = new Map();

/**
 * The chat's files already in its project's Documents (upload id → document id), from the first
 * page of the project's documents, read again when they change. A failed read keeps the map.
 */
export function usePromotedSources(projectId: string | null | undefined, chatId: string): [ReadonlyMap<string, string>, (uploadId: string, documentId: string) => void] {
  const [held, setHeld] = useState<{ key: string; map: ReadonlyMap<string, string> } | null>(null);
  const [generation, setGeneration] = useState(0);
  const key = projectId ? `${projectId}\n${chatId}` : null;

  useEffect(() => {
    if (!projectId) return undefined;
    return onWindowEvent(PROJECT_DOCUMENTS_CHANGED_EVENT, (event) => {
      if (event.detail.projectId === projectId) setGeneration((current) => current + 1);
    });
  }, [projectId]);

  useEffect(() => {
    if (!projectId || key === null) return undefined;
    const controller = new AbortController();
    fetchProjectDocuments(projectId, { limit: 100 }, controller.signal).then(
      (page) => {
        if (controller.signal.aborted) return;
        const promoted = new Map<string, string>();
        for (const document of page.items) {
          if (document.promotedFrom?.chatId === chatId) promoted.set(document.promotedFrom.uploadId, document.id);
        }
        setHeld({ key, map: promoted });
      },
      () => undefined,
    );
    return () => controller.abort();
  }, [projectId, chatId, key, generation]);

  const record = useCallback(
    (uploadId: string, documentId: string) => {
      if (key === null) return;
      setHeld((current) => ({ key, map: new Map([...(current?.key === key ? current.map : []), [uploadId, documentId]]) }));
    },
    [key],
  );
  return [held !== null && held.key === key ? held.map : NO_PROMOTIONS, record];
}
