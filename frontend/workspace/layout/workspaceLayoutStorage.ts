// The layout values in local storage, one key each. Numbers are read as the host converts text to
// a number, so an empty text is 0 and clamps to the minimum; a value that is not a finite number
// gives the default. Booleans are true only for the exact text "true".
import { readLocalStorageItem, setLocalStorageItem, type StorageLike } from '../../platform/storage';
import {
  clampChatRatio,
  clampSidebarWidth,
  DEFAULT_CHAT_RATIO,
  DEFAULT_SIDEBAR_WIDTH,
  type ChatPosition,
} from './workspaceLayout';
import {
  CHAT_POSITION_STORAGE_KEY,
  CHAT_RATIO_STORAGE_KEY,
  CONTEXTUAL_VISIBLE_STORAGE_KEY,
  scopedStorageKey,
  SIDEBAR_COLLAPSED_STORAGE_KEY,
  SIDEBAR_WIDTH_STORAGE_KEY,
} from '../surfaces/workspaceScopes';

export function readStoredNumber(key: string, fallback: number, storage?: StorageLike | null): number {
  const text = readLocalStorageItem(key, storage);
  if (text === null) return fallback;
  const value = Number(text);
  return Number.isFinite(value) ? value : fallback;
}

export function readStoredBoolean(key: string, fallback: boolean, storage?: StorageLike | null): boolean {
  const text = readLocalStorageItem(key, storage);
  return text === null ? fallback : text === 'true';
}

/** The sidebar's stored width within 240..400 px (280 when none is stored). */
export function storedSidebarWidth(storage?: StorageLike | null): number {
  return clampSidebarWidth(readStoredNumber(SIDEBAR_WIDTH_STORAGE_KEY, DEFAULT_SIDEBAR_WIDTH, storage));
}

export function storedSidebarCollapsed(storage?: StorageLike | null): boolean {
  return readStoredBoolean(SIDEBAR_COLLAPSED_STORAGE_KEY, false, storage);
}

/** The chat's stored share within 0.15..0.85 (1/3 when none is stored). */
export function storedChatRatio(storage?: StorageLike | null): number {
  return clampChatRatio(readStoredNumber(CHAT_RATIO_STORAGE_KEY, DEFAULT_CHAT_RATIO, storage));
}

/** Whether the user has chosen a share: the key's presence is the mark. */
export function hasStoredChatRatio(storage?: StorageLike | null): boolean {
  return readLocalStorageItem(CHAT_RATIO_STORAGE_KEY, storage) !== null;
}

export function storedChatPosition(storage?: StorageLike | null): ChatPosition {
  return readLocalStorageItem(CHAT_POSITION_STORAGE_KEY, storage) === 'right' ? 'right' : 'left';
}

export function contextualVisibleStorageKey(scope: string): string {
  return scopedStorageKey(CONTEXTUAL_VISIBLE_STORAGE_KEY, scope);
}

export function storedContextualVisible(scope: string, storage?: StorageLike | null): boolean {
  return readStoredBoolean(contextualVisibleStorageKey(scope), false, storage);
}

export function storeLayoutValue(key: string, value: number | boolean | string, storage?: StorageLike | null): void {
  setLocalStorageItem(key, String(value), storage);
}
