// The send journal: per chat, in the tab's session storage, every start attempt with its
// idempotency key and its exact body, so that an attempt whose outcome was lost (a reload, a
// dropped answer) can be recovered instead of sent twice. An attempt whose start ended in a
// failure the user saw is parked: still pending (the server may hold it, so it is recovered), but
// never sent again until the user asks. Storage failures are swallowed: sending then works
// without recovery after a reload.

/** Why a pending attempt's start ended in failure, and when: it waits for the user's Retry. */
export interface ParkedSend {
  failure: string;
  at: string;
}

export interface SendJournalEntry {
  key: string;
  body: string;
  isPending: boolean;
  parked?: ParkedSend;
  [field: string]: unknown;
}

export const SEND_JOURNAL_PREFIX = 'agent-submissions:v1:';
const SETTLED_KEPT = 9;

function storageKey(chatId: string): string {
  return `${SEND_JOURNAL_PREFIX}${chatId}`;
}

function sessionStore(): Storage | null {
  try {
    // Absent outside a browser; access itself can throw when storage is disabled.
    return 'sessionStorage' in globalThis ? globalThis.sessionStorage : null;
  } catch {
    return null;
  }
}

const journalListeners = new Set<() => void>();
let journalVersion = 0;

/** Calls the listener after every write of any chat's journal; answers the function that stops it. */
export function subscribeSendJournal(listener: () => void): () => void {
  journalListeners.add(listener);
  return () => {
    journalListeners.delete(listener);
  };
}

/** A number that grows with every write (for caching what views read of the journal). */
export function sendJournalVersion(): number {
  return journalVersion;
}

function readParked(value: unknown): ParkedSend | undefined {
  if (typeof value !== 'object' || value === null) return undefined;
  const { failure, at } = value as Record<string, unknown>;
  return typeof failure === 'string' && typeof at === 'string' ? { failure, at } : undefined;
}

function readEntry(value: unknown): SendJournalEntry | null {
  if (typeof value !== 'object' || value === null || Array.isArray(value)) return null;
  const { parked, ...fields } = value as Record<string, unknown>;
  const isPending = fields.isPending === undefined ? fields.pending : fields.isPending;
  if (typeof fields.key !== 'string' || typeof fields.body !== 'string' || typeof isPending !== 'boolean') return null;
  const entry: SendJournalEntry = { ...fields, key: fields.key, body: fields.body, isPending };
  const parkedSend = readParked(parked);
  if (parkedSend) entry.parked = parkedSend;
  return entry;
}

export function readSendJournal(chatId: string): SendJournalEntry[] {
  try {
    const parsed: unknown = JSON.parse(sessionStore()?.getItem(storageKey(chatId)) ?? '[]');
    if (!Array.isArray(parsed)) return [];
    return parsed.map(readEntry).filter((entry): entry is SendJournalEntry => entry !== null);
  } catch {
    return [];
  }
}

export function writeSendJournal(chatId: string, entries: readonly SendJournalEntry[]): void {
  try {
    sessionStore()?.setItem(storageKey(chatId), JSON.stringify(entries));
  } catch {
    // Quota exceeded or storage unavailable: the journal is a best effort.
  }
  journalVersion += 1;
  for (const listener of [...journalListeners]) listener();
}

export function findJournalEntry(chatId: string, key: string): SendJournalEntry | undefined {
  return readSendJournal(chatId).find((entry) => entry.key === key);
}

export function pendingJournalEntries(chatId: string): SendJournalEntry[] {
  return readSendJournal(chatId).filter((entry) => entry.isPending);
}

/** Adds the attempt as pending unless the key is already there; keeps the newest 9 settled entries. */
export function addPendingJournalEntry(chatId: string, key: string, body: string): void {
  const entries = readSendJournal(chatId);
  if (entries.some((entry) => entry.key === key)) return;
  const settled = entries.filter((entry) => !entry.isPending).slice(-SETTLED_KEPT);
  const pending = entries.filter((entry) => entry.isPending);
  writeSendJournal(chatId, [...settled, ...pending, { key, body, isPending: true }]);
}

export function settleJournalEntry(chatId: string, key: string): void {
  const entries = readSendJournal(chatId);
  const entry = entries.find((candidate) => candidate.key === key);
  if (!entry) return;
  entry.isPending = false;
  writeSendJournal(chatId, entries);
}

/** Whether the entry waits for the user's Retry: pending, and its last start ended in failure. */
export function isParkedEntry(entry: SendJournalEntry): boolean {
  return entry.isPending && entry.parked !== undefined;
}

/** Parks the pending entry with the key; a settled or unknown entry stays as it is. */
export function parkJournalEntry(chatId: string, key: string, failure: string, at: string = new Date().toISOString()): void {
  const entries = readSendJournal(chatId);
  const entry = entries.find((candidate) => candidate.key === key);
  if (!entry?.isPending) return;
  entry.parked = { failure, at };
  writeSendJournal(chatId, entries);
}

/** The entry with the key goes on as an ordinary pending entry (the user sends it again, or the server has it). */
export function unparkJournalEntry(chatId: string, key: string): void {
  const entries = readSendJournal(chatId);
  const entry = entries.find((candidate) => candidate.key === key);
  if (entry?.parked === undefined) return;
  delete entry.parked;
  writeSendJournal(chatId, entries);
}

/** The parked entries, in stored order. */
export function parkedJournalEntries(chatId: string): SendJournalEntry[] {
  return readSendJournal(chatId).filter(isParkedEntry);
}

function parseObject(text: string): Record<string, unknown> | null {
  try {
    const value: unknown = JSON.parse(text);
    return typeof value === 'object' && value !== null && !Array.isArray(value) ? (value as Record<string, unknown>) : null;
  } catch {
    return null;
  }
}

function mentionsText(context: unknown): string {
  const mentions = typeof context === 'object' && context !== null ? (context as Record<string, unknown>).mentions : undefined;
  return JSON.stringify(mentions ?? []);
}

/**
 * Whether two body texts are the same submission: identical apart from the workspace context,
 * whose mentions must still be identical (open surfaces may change between two sends).
 */
export function sameSubmissionBody(storedBody: string, newBody: string): boolean {
  const stored = parseObject(storedBody);
  const fresh = parseObject(newBody);
  if (!stored || !fresh) return false;
  const { workspaceContext: storedContext, ...storedRest } = stored;
  const { workspaceContext: freshContext, ...freshRest } = fresh;
  return JSON.stringify(storedRest) === JSON.stringify(freshRest) && mentionsText(storedContext) === mentionsText(freshContext);
}

/** The newest entry whose body's content is the given text. */
export function findJournalEntryByContent(chatId: string, content: string): SendJournalEntry | undefined {
  const entries = readSendJournal(chatId);
  for (let index = entries.length - 1; index >= 0; index -= 1) {
    const entry = entries[index] as SendJournalEntry;
    if (parseObject(entry.body)?.content === content) return entry;
  }
  return undefined;
}
