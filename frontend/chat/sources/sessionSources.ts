// The chat's sources as one list: the comment groups the user sent, then the artifacts the agent
// published, then the files, read with three calls at once. The screenshots uploaded with comments
// are files too; they are shown inside their comment group, never listed twice.
import { apiRoute, readJsonBody, requestApiAnswer } from '../../platform/api';
import { fieldsOf, isFilledText, isText, readList } from '../../platform/records';
import { readAnnotationGroup, type AnnotationGroup } from '../annotations/annotationRecords';
import { readAllSourcePages } from './sessionSourcePages';
import { ANNOTATION_SOURCE_PREFIX, artifactAsDocument, isSourceViewerKind, type ChatArtifact, type SourceEntry } from './sessionSourceRecords';

export const SESSION_SOURCES_FAILED_TEXT = 'Could not load the conversation Sources';
export const SESSION_ARTIFACTS_FAILED_TEXT = 'Could not load conversation artifacts';
export const SESSION_ANNOTATIONS_FAILED_TEXT = 'Could not load conversation annotations';

/** A comment group as the chat keeps it: the user message that carried it. */
export interface ChatAnnotation {
  messageId: string;
  createdAt: string;
  annotations: AnnotationGroup;
}

/** One file of the chat's sources page; null without an id. */
export function readSourceEntry(value: unknown): SourceEntry | null {
  const fields = fieldsOf(value);
  if (!isFilledText(fields.id)) return null;
  const bytes = typeof fields.bytes === 'number' && Number.isFinite(fields.bytes) && fields.bytes >= 0 ? fields.bytes : 0;
  return {
    id: fields.id,
    name: isFilledText(fields.name) ? fields.name : fields.id,
    bytes,
    contentType: isText(fields.contentType) ? fields.contentType : '',
    viewerKind: isSourceViewerKind(fields.viewerKind) ? fields.viewerKind : 'download',
    createdAt: isText(fields.createdAt) ? fields.createdAt : '',
  };
}

function readChatArtifact(value: unknown): ChatArtifact | null {
  const { id, title, createdAt, version } = fieldsOf(value);
  if (!isFilledText(id)) return null;
  return {
    id,
    title: isFilledText(title) ? title : id,
    ...(isText(createdAt) ? { createdAt } : {}),
    version: typeof version === 'number' && Number.isFinite(version) ? version : 1,
  };
}

function readChatAnnotation(value: unknown): ChatAnnotation | null {
  const { messageId, createdAt, annotations } = fieldsOf(value);
  const group = readAnnotationGroup(annotations);
  if (!isFilledText(messageId) || group === null || group.items.length === 0) return null;
  return { messageId, createdAt: isText(createdAt) ? createdAt : '', annotations: group };
}

async function readListAnswer<Item>(url: string, field: string, readItem: (value: unknown) => Item | null, failedText: string, signal?: AbortSignal): Promise<Item[]> {
  const answer = await requestApiAnswer(url, { signal, cache: 'no-store', readError: () => new Error(failedText) });
  let value: unknown;
  try {
    value = await readJsonBody(answer);
  } catch (error) {
    if (signal?.aborted) throw error;
    throw new Error(failedText);
  }
  const list = fieldsOf(value)[field];
  if (!Array.isArray(list)) throw new Error(failedText);
  return readList(list, readItem);
}

export function fetchSessionSourceFiles(chatId: string, signal?: AbortSignal): Promise<SourceEntry[]> {
  return readAllSourcePages(chatId, readSourceEntry, { failed: SESSION_SOURCES_FAILED_TEXT, invalid: SESSION_SOURCES_FAILED_TEXT }, signal);
}

export function fetchSessionArtifacts(chatId: string, signal?: AbortSignal): Promise<ChatArtifact[]> {
  return readListAnswer(apiRoute('chats', chatId, 'artifacts'), 'artifacts', readChatArtifact, SESSION_ARTIFACTS_FAILED_TEXT, signal);
}

export function fetchSessionAnnotations(chatId: string, signal?: AbortSignal): Promise<ChatAnnotation[]> {
  return readListAnswer(apiRoute('chats', chatId, 'annotations'), 'annotations', readChatAnnotation, SESSION_ANNOTATIONS_FAILED_TEXT, signal);
}

function collapsed(text: string): string {
  return text.trim().replace(/\s+/g, ' ');
}

/** The name of a comment group: all its comments, or the one comment, else what it points at. */
export function annotationSourceName(group: AnnotationGroup): string {
  const items = group.items;
  if (items.length > 1) return `Anotaciones (${String(items.length)}) · ${items.map((item) => collapsed(item.comment)).join(' / ')}`;
  const item = items[0];
  const named = [item?.comment, item?.target.label, item?.surface.title].map((text) => collapsed(text ?? '')).find((text) => text !== '');
  return `Comentario · ${named ?? 'App'}`;
}

export function annotationAsSource(annotation: ChatAnnotation): SourceEntry {
  return {
    id: `${ANNOTATION_SOURCE_PREFIX}${annotation.messageId}`,
    name: annotationSourceName(annotation.annotations),
    bytes: 0,
    contentType: 'application/json',
    viewerKind: 'annotation',
    createdAt: annotation.createdAt,
    annotations: annotation.annotations,
  };
}

/** The chat's sources: comment groups, artifacts, then files without the comments' screenshots. Any failed call fails the load. */
export async function loadSessionSources(chatId: string, signal?: AbortSignal): Promise<SourceEntry[]> {
  const [annotations, artifacts, files] = await Promise.all([
    fetchSessionAnnotations(chatId, signal),
    fetchSessionArtifacts(chatId, signal),
    fetchSessionSourceFiles(chatId, signal),
  ]);
  const screenshots = new Set<string>();
  for (const annotation of annotations) {
    for (const item of annotation.annotations.items) {
      if (item.capture.uploadId !== undefined) screenshots.add(item.capture.uploadId);
    }
  }
  return [...annotations.map(annotationAsSource), ...artifacts.map(artifactAsDocument), ...files.filter((file) => !screenshots.has(file.id))];
}
