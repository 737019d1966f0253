// The chat's sources as a view holds them, the opener that turns the chat's requests to show a
// source into tabs, and the files of the chat already promoted to its project's Documents.
import { useCallback, useEffect, useEffectEvent } from 'react';
import { defineResource, pageEventFor, useResource, writeResource } from '../../platform/cache';
import {
  ARTIFACT_SAVED_EVENT,
  onWindowEvent,
  PROJECT_DOCUMENTS_CHANGED_EVENT,
  SESSION_SOURCE_OPENED_EVENT,
  SESSION_SOURCES_CHANGED_EVENT,
  SOURCE_CITATION_OPENED_EVENT,
} from '../../platform/events';
import { fetchProjectDocuments, NEW_CHAT_KEY } from '../../workspace/contracts';
import { loadSessionSources } from './sessionSources';
import { artifactAsDocument, isSourceViewerKind, type SourceEntry } from './sessionSourceRecords';

export type SessionSourcesState = 'loading' | 'error' | readonly SourceEntry[];

const NO_SOURCES: readonly SourceEntry[] = [];

function isSavedChat(chatId: string | null | undefined): chatId is string {
  return typeof chatId === 'string' && chatId !== '' && chatId !== NEW_CHAT_KEY;
}

/** A saved chat's sources, read again at each view and on each change announced for the chat. */
const SESSION_SOURCES_RESOURCE = defineResource<string, readonly SourceEntry[]>({
  key: (chatId) => `chat:${chatId}:sources`,
  load: (chatId, signal) => loadSessionSources(chatId, signal),
  staleTimeMs: 0,
  invalidatedBy: { events: [pageEventFor(SESSION_SOURCES_CHANGED_EVENT, (chatId: string, event) => event.detail.chatId === chatId)] },
});

/**
 * The chat's sources, read while `enabled` and again on `reload` and on each change announced for
 * the chat; a superseded load is aborted and stores nothing. The unsaved new chat has none.
 */
export function useSessionSources(chatId: string | null | undefined, enabled = true): [SessionSourcesState, () => void] {
  const isSaved = isSavedChat(chatId);
  const { state, reload } = useResource(SESSION_SOURCES_RESOURCE, enabled && isSaved ? chatId : null);
  const retry = useCallback(() => void reload(), [reload]);
  if (!enabled) return ['loading', retry];
  if (!isSaved) return [NO_SOURCES, retry];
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

interface PromotedArguments {
  projectId: string;
  chatId: string;
}

/** The chat's files in its project's Documents, from the first page of the project's documents. */
const PROMOTED_SOURCES_RESOURCE = defineResource<PromotedArguments, ReadonlyMap<string, string>>({
  key: ({ projectId, chatId }) => `project:${projectId}:chat:${chatId}:promoted-sources`,
  load: async ({ projectId, chatId }, signal) => {
    const page = await fetchProjectDocuments(projectId, { limit: 100 }, signal);
    const promoted = new Map<string, string>();
    for (const document of page.items) {
      if (document.promotedFrom?.chatId === chatId) promoted.set(document.promotedFrom.uploadId, document.id);
    }
    return promoted;
  },
  staleTimeMs: 0,
  invalidatedBy: { events: [pageEventFor(PROJECT_DOCUMENTS_CHANGED_EVENT, ({ projectId }: PromotedArguments, event) => event.detail.projectId === projectId)] },
});

/**
 * The chat's files already in its project's Documents (upload id → document id), from the first
 * page of the project's documents, read again when they change. A failed read keeps the map.
 */
export function usePromotedSources(projectId: string | null | undefined, chatId: string): [ReadonlyMap<string, string>, (uploadId: string, documentId: string) => void] {
  const args = projectId ? { projectId, chatId } : null;
  const { state } = useResource(PROMOTED_SOURCES_RESOURCE, args);
  const record = useCallback(
    (uploadId: string, documentId: string) => {
      if (!projectId) return;
      writeResource(PROMOTED_SOURCES_RESOURCE, { projectId, chatId }, (held) => new Map([...(held ?? []), [uploadId, documentId]]));
    },
    [projectId, chatId],
  );
  return [state.status === 'ready' ? state.data : NO_PROMOTIONS, record];
}
