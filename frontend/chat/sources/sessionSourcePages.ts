// The chat's sources read page by page and the content of one of them. The reader follows
// `nextCursor` until it is null; a server that hands out a cursor it already gave would keep the
// page reading for ever, so a repeated cursor fails the read instead.
import { apiRoute, readJsonBody, requestApiAnswer } from '../../platform/api';
import { fieldsOf, isText } from '../../platform/records';

export interface SessionSourceEntry {
  id: string;
  name: string;
  contentType: string | null;
}

export const SOURCES_PAGE_LIMIT = 100;
export const SOURCES_LOAD_FAILED_TEXT = 'The queued attachments could not be loaded';
export const SOURCES_INVALID_TEXT = 'The queued attachments response is invalid';

function readSourceEntry(value: unknown): SessionSourceEntry | null {
  const { id, name, contentType } = fieldsOf(value);
  if (!isText(id) || id === '') return null;
  return { id, name: isText(name) ? name : id, contentType: isText(contentType) && contentType !== '' ? contentType : null };
}

export interface SourcePageTexts {
  /** A status that is not OK. */
  failed: string;
  /** A body that is not a page, or a cursor handed out twice. */
  invalid: string;
}

const QUEUE_PAGE_TEXTS: SourcePageTexts = { failed: SOURCES_LOAD_FAILED_TEXT, invalid: SOURCES_INVALID_TEXT };

async function readSourcesPage<Entry>(
  chatId: string,
  cursor: string | null,
  readEntry: (value: unknown) => Entry | null,
  texts: SourcePageTexts,
  signal?: AbortSignal,
): Promise<{ sources: Entry[]; nextCursor: string | null }> {
  const base = `${apiRoute('chats', chatId, 'sources')}?limit=${SOURCES_PAGE_LIMIT}`;
  const url = cursor === null ? base : `${base}&cursor=${encodeURIComponent(cursor)}`;
  const answer = await requestApiAnswer(url, { signal, cache: 'no-store', readError: () => new Error(texts.failed) });
  let value: unknown;
  try {
    value = await readJsonBody(answer);
  } catch (error) {
    if (signal?.aborted) throw error;
    throw new Error(texts.invalid);
  }
  const { sources, nextCursor } = fieldsOf(value);
  if (!Array.isArray(sources)) throw new Error(texts.invalid);
  const entries: Entry[] = [];
  for (const entry of sources as unknown[]) {
    const source = readEntry(entry);
    if (source !== null) entries.push(source);
  }
  return { sources: entries, nextCursor: isText(nextCursor) && nextCursor !== '' ? nextCursor : null };
}

/** Every page of the chat's sources, each entry read by `readEntry`; a cursor handed out twice fails the read as invalid. */
export async function readAllSourcePages<Entry>(
  chatId: string,
  readEntry: (value: unknown) => Entry | null,
  texts: SourcePageTexts,
  signal?: AbortSignal,
): Promise<Entry[]> {
  const all: Entry[] = [];
  const seen = new Set<string>();
  let cursor: string | null = null;
  do {
    const page: { sources: Entry[]; nextCursor: string | null } = await readSourcesPage(chatId, cursor, readEntry, texts, signal);
    all.push(...page.sources);
    cursor = page.nextCursor;
    if (cursor !== null) {
      if (seen.has(cursor)) throw new Error(texts.invalid);
      seen.add(cursor);
    }
  } while (cursor !== null);
  return all;
}

/** Every source of the chat, all pages; a cursor handed out twice fails the read as invalid. */
export function listAllSessionSources(chatId: string, signal?: AbortSignal): Promise<SessionSourceEntry[]> {
  return readAllSourcePages(chatId, readSourceEntry, QUEUE_PAGE_TEXTS, signal);
}

/** The source's bytes as a file named and typed as the source; null when the read is not OK. */
export async function downloadSessionSource(chatId: string, source: SessionSourceEntry, signal?: AbortSignal): Promise<File | null> {
  const url = `${apiRoute('chats', chatId, 'sources', source.id, 'content')}?download=1`;
  try {
    const answer = await requestApiAnswer(url, { signal, cache: 'no-store', readError: () => new Error(SOURCES_LOAD_FAILED_TEXT) });
    const bytes = await answer.arrayBuffer();
    return new File([bytes], source.name, { type: source.contentType ?? 'application/octet-stream' });
  } catch (error) {
    if (signal?.aborted) throw error;
    return null;
  }
}

/** An artifact the agent published in the chat. */
export interface ChatArtifact {
  id: string;
  title: string;
  version: number | null;
}

export const ARTIFACTS_LOAD_FAILED_TEXT = 'Could not load conversation artifacts';

function readChatArtifact(value: unknown): ChatArtifact | null {
  const { id, title, version } = fieldsOf(value);
  if (!isText(id) || id === '') return null;
  return { id, title: isText(title) && title !== '' ? title : id, version: typeof version === 'number' && Number.isFinite(version) ? version : null };
}

/** The artifacts of the chat. */
export async function fetchChatArtifacts(chatId: string, signal?: AbortSignal): Promise<ChatArtifact[]> {
  const answer = await requestApiAnswer(apiRoute('chats', chatId, 'artifacts'), { signal, cache: 'no-store', readError: () => new Error(ARTIFACTS_LOAD_FAILED_TEXT) });
  let value: unknown;
  try {
    value = await readJsonBody(answer);
  } catch (error) {
    if (signal?.aborted) throw error;
    throw new Error(ARTIFACTS_LOAD_FAILED_TEXT);
  }
  const { artifacts } = fieldsOf(value);
  if (!Array.isArray(artifacts)) return [];
  const read: ChatArtifact[] = [];
  for (const entry of artifacts as unknown[]) {
    const artifact = readChatArtifact(entry);
    if (artifact) read.push(artifact);
  }
  return read;
}

/** The HTML of one of the chat's artifacts. */
export async function fetchArtifactHtml(chatId: string, artifactId: string, signal?: AbortSignal): Promise<string> {
  const answer = await requestApiAnswer(apiRoute('chats', chatId, 'artifacts', artifactId, 'content'), { signal, cache: 'no-store', readError: () => new Error(SOURCES_LOAD_FAILED_TEXT) });
  return answer.text();
}
