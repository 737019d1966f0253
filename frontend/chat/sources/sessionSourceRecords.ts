// What a chat session has gathered, as one list of sources: the files sent and generated, the
// artifacts the agent published and the comment groups the user sent. Pure records and the
// addresses of a source's bytes; the loading lives beside them.
import { apiRoute } from '../../platform/api';
import type { AnnotationGroup } from '../annotations/annotationRecords';

export type SourceViewerKind = 'markdown' | 'text' | 'html' | 'image' | 'pdf' | 'download' | 'annotation';

export interface SourceEntry {
  /** A file's upload id, "artifact:<artifactId>" or "annotation:<messageId>". */
  id: string;
  name: string;
  /** 0 for artifacts and comment groups. */
  bytes: number;
  contentType: string;
  viewerKind: SourceViewerKind;
  /** ISO 8601, or empty. */
  createdAt: string;
  artifactVersion?: number;
  annotations?: AnnotationGroup;
}

/** Text previews stop here: a larger text source is offered for download only. */
export const SOURCE_PREVIEW_MAX_BYTES = 2 * 1024 * 1024;
export const ARTIFACT_SOURCE_PREFIX = 'artifact:';
export const ANNOTATION_SOURCE_PREFIX = 'annotation:';

const VIEWER_KINDS: ReadonlySet<string> = new Set(['markdown', 'text', 'html', 'image', 'pdf', 'download', 'annotation']);

export function isSourceViewerKind(value: unknown): value is SourceViewerKind {
  return typeof value === 'string' && VIEWER_KINDS.has(value);
}

/** A plain file, which may be promoted to the project's Documents. */
export function isPromotableSource(source: SourceEntry): boolean {
  return source.annotations === undefined && source.artifactVersion === undefined;
}

export function formatSourceSize(bytes: number): string {
  if (bytes < 1024) return `${String(bytes)} B`;
  if (bytes < 1024 * 1024) return `${(bytes / 1024).toFixed(1)} KB`;
  return `${(bytes / (1024 * 1024)).toFixed(1)} MB`;
}

export function sessionSourceContentUrl(chatId: string, id: string): string {
  if (id.startsWith(ARTIFACT_SOURCE_PREFIX)) return apiRoute('chats', chatId, 'artifacts', id.slice(ARTIFACT_SOURCE_PREFIX.length), 'content');
  return apiRoute('chats', chatId, 'sources', id, 'content');
}

export function sessionSourceDownloadUrl(chatId: string, id: string): string {
  return `${sessionSourceContentUrl(chatId, id)}?download=1`;
}

/** The download of a file a scheduled run generated; null for any other output. */
export function generatedSourceDownloadUrl(output: { kind?: unknown; chatId?: unknown; sourceId?: unknown }): string | null {
  const { kind, chatId, sourceId } = output;
  if (kind !== 'generated_source' || typeof chatId !== 'string' || chatId === '' || typeof sourceId !== 'string' || sourceId === '') return null;
  return sessionSourceDownloadUrl(chatId, sourceId);
}

export interface ChatArtifact {
  id: string;
  title: string;
  createdAt?: string;
  version: number;
}

export function artifactAsDocument(artifact: ChatArtifact): SourceEntry {
  return {
    id: `${ARTIFACT_SOURCE_PREFIX}${artifact.id}`,
    name: artifact.title,
    bytes: 0,
    contentType: 'text/html',
    viewerKind: 'html',
    createdAt: artifact.createdAt ?? '',
    artifactVersion: artifact.version,
  };
}
