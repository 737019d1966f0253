// The send journal: per chat, in the tab's session storage, every start attempt with its
// idempotency key and its exact body, so that an attempt whose outcome was lost (a reload, a
// dropped answer) can be recovered instead of sent twice. Storage failures are swallowed: sending
// then works without recovery after a reload.

export interface SendJournalEntry {
  key: string;
  body: string;
  isPending: boolean;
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

function readEntry(value: unknown): SendJournalEntry | null {
  if (typeof value !== 'object' || value === null || Array.isArray(value)) return null;
  const fields = value as Record<string, unknown>;
  const isPending = fields.isPending === undefined ? fields.pending : fields.isPending;
  if (typeof fields.key !== 'string' || typeof fields.body !== 'string' || typeof isPending !== 'boolean') return null;
  return { ...fields, key: fields.key, body: fields.body, isPending };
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
