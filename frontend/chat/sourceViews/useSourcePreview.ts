// What the source viewer previews: a text source's text, an image's or PDF's bytes (fetched
// through the page's request function, so inside the desktop shell they carry the session), or
// why there is nothing to show. The bytes stay out of the resource cache: each source and attempt
// has one latest load, dropped (its late answer counting for nothing) when either changes.
import { useEffect, useState } from 'react';
import { requestApiAnswer } from '../../platform/api';
import { createLatestLoad } from '../../platform/cache';
import { SOURCE_PREVIEW_MAX_BYTES, sessionSourceContentUrl, type SourceEntry } from '../sources/sessionSourceRecords';

export type SourcePreviewError = 'too-large' | 'unavailable' | 'transient';

export interface SourcePreview {
  text: string | null;
  /** The bytes of an image or a PDF. */
  file: Blob | null;
  error: SourcePreviewError | null;
}

export const PENDING_SOURCE_PREVIEW: SourcePreview = { text: null, file: null, error: null };

/** How a source's preview is fetched. */
export function sourcePreviewFetch(source: SourceEntry): 'text' | 'bytes' | 'too-large' | 'none' {
  if (source.annotations !== undefined) return 'none';
  switch (source.viewerKind) {
    case 'markdown':
    case 'text':
    case 'html':
      // Artifacts report no size: they are always fetched.
      return source.bytes > SOURCE_PREVIEW_MAX_BYTES ? 'too-large' : 'text';
    case 'image':
    case 'pdf':
      return 'bytes';
    default:
      return 'none';
  }
}

class PreviewStatusError extends Error {
  constructor(readonly status: number) {
    super(`preview answered ${String(status)}`);
  }
}

async function fetchPreview(url: string, how: 'text' | 'bytes', signal: AbortSignal): Promise<Partial<SourcePreview>> {
  const answer = await requestApiAnswer(url, { signal, uncorrelated: true, cache: 'no-store', readError: (failed) => new PreviewStatusError(failed?.status ?? 0) });
  return how === 'text' ? { text: await answer.text() } : { file: await answer.blob() };
}

export interface SourcePreviewState {
  preview: SourcePreview;
  /** Grows with each Retry; the preview's element mounts afresh. */
  attempt: number;
  retry: () => void;
  /** The shown image or PDF could not be drawn. */
  failed: () => void;
}

export function useSourcePreview(chatId: string, source: SourceEntry | null): SourcePreviewState {
  const [attempt, setAttempt] = useState(0);
  const [settled, setSettled] = useState<{ key: string; preview: SourcePreview } | null>(null);
  const how = source === null ? 'none' : sourcePreviewFetch(source);
  const key = source === null ? null : `${chatId}/${source.id}#${String(attempt)}`;
  const sourceId = source?.id ?? null;

  useEffect(() => {
    if (key === null || sourceId === null || (how !== 'text' && how !== 'bytes')) return undefined;
    const settle = (preview: Partial<SourcePreview>) => setSettled({ key, preview: { ...PENDING_SOURCE_PREVIEW, ...preview } });
    const latest = createLatestLoad({
      load: (signal) => fetchPreview(sessionSourceContentUrl(chatId, sourceId), how, signal),
      take: settle,
      fail: (error) => settle({ error: error instanceof PreviewStatusError && error.status === 404 ? 'unavailable' : 'transient' }),
    });
    void latest.run();
    return () => latest.drop();
  }, [chatId, sourceId, how, key]);

  let preview = settled !== null && settled.key === key ? settled.preview : PENDING_SOURCE_PREVIEW;
  if (how === 'too-large') preview = { ...PENDING_SOURCE_PREVIEW, error: 'too-large' };
  return {
    preview,
    attempt,
    retry: () => setAttempt((count) => count + 1),
    failed: () => {
      if (key !== null) setSettled({ key, preview: { ...PENDING_SOURCE_PREVIEW, error: 'transient' } });
    },
  };
}
