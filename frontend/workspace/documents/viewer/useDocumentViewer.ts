// The document viewer's workflow: the document's record, then its preview by kind, each request
// aborted when the asked document changes or the viewer goes; Retry fetches the preview again.
import { useEffect, useRef, useState } from 'react';
import { fetchApiBlob, requestApiAnswer } from '../../../platform';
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
const TOO_LARGE_PREVIEW: DocumentPreview = { ...PENDING_PREVIEW, problem: 'too-large' };

/** Reads the body of the content answer as text; any failure is left to the caller. */
async function fetchPreviewText(url: string, signal: AbortSignal): Promise<string> {
  const answer = await requestApiAnswer(url, { signal, uncorrelated: true, cache: 'no-store', readError: () => new Error('preview unavailable') });
  return answer.text();
}

export function useDocumentViewer(projectId: string, documentId: string, onLoaded?: (document: Document) => void): DocumentViewerState {
  const asked = `${projectId}/${documentId}`;
  const [loaded, setLoaded] = useState<{ asked: string; load: DocumentLoad } | null>(null);
  const [previewed, setPreviewed] = useState<{ key: string; preview: DocumentPreview } | null>(null);
  const [attempt, setAttempt] = useState(0);
  const latestOnLoaded = useRef(onLoaded);
  useEffect(() => {
    latestOnLoaded.current = onLoaded;
  }, [onLoaded]);

  useEffect(() => {
    const controller = new AbortController();
    fetchProjectDocument(projectId, documentId, controller.signal).then(
      (document) => {
        if (!controller.signal.aborted) setLoaded({ asked, load: { status: 'loaded', document } });
      },
      () => {
        if (!controller.signal.aborted) setLoaded({ asked, load: { status: 'failed' } });
      },
    );
    return () => controller.abort();
  }, [asked, projectId, documentId]);

  const load = loaded?.asked === asked ? loaded.load : LOADING;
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
    const controller = new AbortController();
    const url = documentContentUrl(projectId, document.id);
    const fetched: Promise<Partial<DocumentPreview>> =
      how === 'text'
        ? fetchPreviewText(url, controller.signal).then((text) => ({ text }))
        : fetchApiBlob(url, { signal: controller.signal, uncorrelated: true }).then((file) => ({ file }));
    fetched.then(
      (preview) => {
        if (!controller.signal.aborted) settle({ ...PENDING_PREVIEW, ...preview });
      },
      () => {
        if (!controller.signal.aborted) settle({ ...PENDING_PREVIEW, problem: 'transient' });
      },
    );
    return () => controller.abort();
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
