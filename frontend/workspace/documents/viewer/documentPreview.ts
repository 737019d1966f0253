// What the document viewer shows of a loaded document: the preview's state and the body chosen
// from it, as pure functions the viewer only draws.

/** Inline text previews are fetched only for documents up to this size. */
export const TEXT_PREVIEW_LIMIT_BYTES = 2 * 1024 * 1024;

export type PreviewProblem = 'transient' | 'too-large';

export interface DocumentPreview {
  /** The text of a Markdown or text document. */
  text: string | null;
  /** The bytes of an image or PDF. */
  file: Blob | null;
  problem: PreviewProblem | null;
}

export const PENDING_PREVIEW: DocumentPreview = { text: null, file: null, problem: null };

/** How a kind's preview is fetched: as text, as bytes, or not at all. */
export function previewFetch(viewerKind: string, bytes: number): 'text' | 'bytes' | 'too-large' | 'none' {
  switch (viewerKind) {
    case 'markdown':
    case 'text':
      return bytes > TEXT_PREVIEW_LIMIT_BYTES ? 'too-large' : 'text';
    case 'image':
    case 'pdf':
      return 'bytes';
    default:
      return 'none';
  }
}

export type PreviewBody =
  | { kind: 'transient' }
  | { kind: 'too-large' }
  | { kind: 'image'; file: Blob }
  | { kind: 'pdf'; file: Blob }
  | { kind: 'markdown'; text: string }
  | { kind: 'text'; text: string }
  | { kind: 'download' }
  | { kind: 'pending' };

/** The body of a loaded document; the first match wins. */
export function previewBody(viewerKind: string, preview: DocumentPreview): PreviewBody {
  if (preview.problem !== null) return { kind: preview.problem };
  if ((viewerKind === 'image' || viewerKind === 'pdf') && preview.file !== null) return { kind: viewerKind, file: preview.file };
  if ((viewerKind === 'markdown' || viewerKind === 'text') && preview.text !== null) return { kind: viewerKind, text: preview.text };
  if (viewerKind === 'download') return { kind: 'download' };
  return { kind: 'pending' };
}
