// The document viewer's workflow: the document's record, a resource read anew at each view, then
// its preview by kind. The preview's text or bytes stay out of the resource cache: one latest load
// per document and attempt, dropped when the asked document changes or the viewer goes; Retry
// fetches the preview again.
import { useEffect, useRef, useState } from 'react';
import { requestApiAnswer } from '../../../platform/api';
import { createLatestLoad, defineResource, useResource } from '../../../platform/cache';
import { fetchApiBlob } from '../../../platform/files';
import type { Document } from '../documentRecords';
import { documentContentUrl, fetchProjectDocument } from '../documentsClient';
import { PENDING_PREVIEW, previewFetch, type DocumentPreview } from './documentPreview';

export type DocumentLoad = { status: 'loading' } | { status: 'failed' } | { status: 'loaded'; document: Document };

export interface DocumentViewerState {
  load: DocumentLoad;
  preview: DocumentPreview;
  /** Grows with each Retry, so the preview's element mounts afresh. */
  attempt: number;
  retry: () => void;
  /** The shown preview failed (an image that does not decode, a PDF that does not draw). */
  previewFailed: () => void;
}

const LOADING: DocumentLoad = { status: 'loading' };
const FAILED: DocumentLoad = { status: 'failed' };
const TOO_LARGE_PREVIEW: DocumentPreview = { ...PENDING_PREVIEW, problem: 'too-large' };

interface AskedDocument {
  projectId: string;
  documentId: string;
}

const PROJECT_DOCUMENT_RESOURCE = defineResource<AskedDocument, Document>({
  key: ({ projectId, documentId }) => `project:${projectId}:document:${documentId}`,
  load: ({ projectId, documentId }, signal) => fetchProjectDocument(projectId, documentId, signal),
  staleTimeMs: 0,
});

/** Reads the body of the content answer as text; any failure is left to the caller. */
async function fetchPreviewText(url: string, signal: AbortSignal): Promise<string> {
  const answer = await requestApiAnswer(url, { signal, uncorrelated: true, cache: 'no-store', readError: () => new Error('preview unavailable') });
  return answer.text();
}

export function useDocumentViewer(projectId: string, documentId: string, onLoaded?: (document: Document) => void): DocumentViewerState {
  const asked = `${projectId}/${documentId}`;
  const { state } = useResource(PROJECT_DOCUMENT_RESOURCE, { projectId, documentId });
  const [previewed, setPreviewed] = useState<{ key: string; preview: DocumentPreview } | null>(null);
  const [attempt, setAttempt] = useState(0);
  const latestOnLoaded = useRef(onLoaded);
  useEffect(() => {
    latestOnLoaded.current = onLoaded;
  }, [onLoaded]);

  // A record held from an earlier view shows while it is read again; a failed read shows as failed.
  const load: DocumentLoad =
    state.status === 'loading' ? LOADING : state.status === 'error' || state.refreshError !== null ? FAILED : { status: 'loaded', document: state.data };
  const document = load.status === 'loaded' ? load.document : null;

  useEffect(() => {
    if (document !== null && document.id === documentId) latestOnLoaded.current?.(document);
  }, [document, documentId]);

  const previewKey = document === null ? null : `${asked}#${String(attempt)}`;
  useEffect(() => {
    if (document === null || previewKey === null) return undefined;
    const settle = (preview: DocumentPreview) => setPreviewed({ key: previewKey, preview });
    const how = previewFetch(document.viewerKind, document.bytes);
    if (how !== 'text' && how !== 'bytes') return undefined;
    const url = documentContentUrl(projectId, document.id);
    const latest = createLatestLoad<Partial<DocumentPreview>>({
      load: (signal) =>
        how === 'text'
          ? fetchPreviewText(url, signal).then((text) => ({ text }))
          : fetchApiBlob(url, { signal, uncorrelated: true }).then((file) => ({ file })),
      take: (preview) => settle({ ...PENDING_PREVIEW, ...preview }),
      fail: () => settle({ ...PENDING_PREVIEW, problem: 'transient' }),
    });
    void latest.run();
    return () => latest.drop();
  }, [document, previewKey, projectId]);

  let preview = previewed !== null && previewed.key === previewKey ? previewed.preview : PENDING_PREVIEW;
  // Too large is final for the document: nothing is fetched.
  if (document !== null && previewFetch(document.viewerKind, document.bytes) === 'too-large') preview = TOO_LARGE_PREVIEW;
  return {
    load,
    preview,
    attempt,
    retry: () => setAttempt((count) => count + 1),
    previewFailed: () => {
      if (previewKey !== null) setPreviewed({ key: previewKey, preview: { ...PENDING_PREVIEW, problem: 'transient' } });
    },
  };
}
