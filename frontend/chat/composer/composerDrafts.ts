// Unsent composer texts, one per draft slot, kept in session storage so that a reload or a trip to
// another page does not lose them. A pre-fill marker beside a draft remembers which pre-fill made
// it, so the same pre-fill does not overwrite the user's edits. Missing or failing storage simply
// keeps nothing.

export const NEW_CHAT_DRAFT_SLOT = 'new';
export const NEW_CHAT_COMPOSER_INPUT_ID = 'new-chat-composer-input';
export const DEFAULT_COMPOSER_INPUT_ID = 'chat-composer-input';

const DRAFT_KEY_PREFIX = 'quarlent:composer-draft:';

/** Slots whose saved text must not be rewritten, for the life of the page. */
const lockedComposerDraftSlots = new Set<string>();

function sessionStore(): Storage | null {
  try {
    return 'sessionStorage' in globalThis ? globalThis.sessionStorage : null;
  } catch {
    return null;
  }
}

function readItem(key: string): string | null {
  try {
    return sessionStore()?.getItem(key) ?? null;
  } catch {
    return null;
  }
}

function writeItem(key: string, value: string | null): void {
  try {
    const storage = sessionStore();
    if (value === null) storage?.removeItem(key);
    else storage?.setItem(key, value);
  } catch {
    // Drafts are a convenience: a full or refused storage keeps nothing.
  }
}

/** The draft slot of a composer: its chat, "new" on the new-chat page, else none. */
export function composerDraftSlot(chatId: string | null | undefined, inputMarker: string): string | null {
  if (chatId) return chatId;
  if (inputMarker === NEW_CHAT_COMPOSER_INPUT_ID) return NEW_CHAT_DRAFT_SLOT;
  return null;
}

export function composerDraftStorageKey(slot: string): string {
  return `${DRAFT_KEY_PREFIX}${encodeURIComponent(slot)}`;
}

function prefillKey(slot: string): string {
  return `${composerDraftStorageKey(slot)}:prefill`;
}

export function readComposerDraft(slot: string): string | null {
  return readItem(composerDraftStorageKey(slot));
}

/** An empty text removes the draft; a locked slot takes no text. */
export function storeComposerDraft(slot: string, text: string): void {
  if (text === '') {
    writeItem(composerDraftStorageKey(slot), null);
    return;
  }
  if (lockedComposerDraftSlots.has(slot)) return;
  writeItem(composerDraftStorageKey(slot), text);
}

/** Locks the slot and removes its text: what was sent from it is not saved back. */
export function lockComposerDraft(slot: string): void {
  lockedComposerDraftSlots.add(slot);
  writeItem(composerDraftStorageKey(slot), null);
}

/** True when the slot was locked. */
export function unlockComposerDraft(slot: string): boolean {
  return lockedComposerDraftSlots.delete(slot);
}

/**
 * Stores `text` as the slot's draft, unless the slot holds a draft made from the same pre-fill
 * (the user's edits of it stay). True when the pre-fill was applied.
 */
export function applyComposerPrefill(slot: string, identity: string, text: string): boolean {
  const draft = readComposerDraft(slot);
  if (draft !== null && draft !== '' && readItem(prefillKey(slot)) === identity) return false;
  storeComposerDraft(slot, text);
  writeItem(prefillKey(slot), identity);
  return true;
}

function focusAtEnd(element: HTMLElement): void {
  element.focus();
  const selection = element.ownerDocument.getSelection();
  if (!selection) return;
  selection.selectAllChildren(element);
  selection.collapseToEnd();
}

/** Focuses the composer input with this marker, caret at the end: now and on the next frame. */
export function focusComposerInput(marker: string = DEFAULT_COMPOSER_INPUT_ID): void {
  const find = () => document.querySelector<HTMLElement>(`[data-testid="${CSS.escape(marker)}"]`);
  const element = find();
  if (element) focusAtEnd(element);
  requestAnimationFrame(() => {
    const again = find();
    if (again) focusAtEnd(again);
  });
}
