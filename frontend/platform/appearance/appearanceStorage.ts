// The appearance records in the browser's local storage, one per account, and the one-time move of
// the older single-record keys to the account they belong to. The inline script of index.html
// reads the same keys before the first paint; keep the two in step.
import { defaultAppearance, parseAppearance, readThemeMode, type Appearance } from './appearance';

export const APPEARANCE_KEY_PREFIX = 'quarlent-appearance:';
export const ANONYMOUS_APPEARANCE_KEY = 'quarlent-appearance-anonymous';
export const APPEARANCE_OWNER_KEY = 'quarlent-appearance-owner';
export const APPEARANCE_MIGRATED_KEY = 'quarlent-appearance-migrated';
export const APPEARANCE_MIGRATED_DONE = 'true';
export const LEGACY_APPEARANCE_KEY = 'quarlent-appearance';
export const LEGACY_THEME_KEY = 'quarlent-theme';
export const LEGACY_TEMA_KEY = 'quarlent-tema';

/** The owner of a record: a user id, or null while nobody is signed in. */
export type AppearanceOwner = string | null;

export function appearanceKey(owner: AppearanceOwner): string {
  return owner === null ? ANONYMOUS_APPEARANCE_KEY : APPEARANCE_KEY_PREFIX + encodeURIComponent(owner);
}

export function pendingMigrationMarker(owner: string): string {
  return 'pending:' + encodeURIComponent(owner);
}

// Reaching localStorage can itself throw (storage switched off), so every use goes through here
// inside the caller's failure handling.
function storage(): Storage {
  return window.localStorage;
}

/** The account last signed in on this device; null when absent, empty or unreadable. */
export function readAppearanceOwner(): string | null {
  try {
    const owner = storage().getItem(APPEARANCE_OWNER_KEY);
    return owner === null || owner === '' ? null : owner;
  } catch {
    return null;
  }
}

/**
 * The record of an account (or the anonymous one). Before the move is done, the account named in
 * the pending marker, or the first account when there is no marker, reads the older keys; every
 * other account starts from the defaults. Throws when storage does.
 */
export function loadAppearance(owner: AppearanceOwner): Appearance {
  const local = storage();
  const record = parseAppearance(local.getItem(appearanceKey(owner)));
  if (record) return record;
  const marker = local.getItem(APPEARANCE_MIGRATED_KEY);
  if (marker !== null && (owner === null || marker !== pendingMigrationMarker(owner))) return defaultAppearance();
  if (owner !== null && marker === null) local.setItem(APPEARANCE_MIGRATED_KEY, pendingMigrationMarker(owner));
  const older = parseAppearance(local.getItem(LEGACY_APPEARANCE_KEY));
  if (older) return older;
  const olderMode = local.getItem(LEGACY_THEME_KEY) ?? local.getItem(LEGACY_TEMA_KEY);
  return { ...defaultAppearance(), mode: readThemeMode(olderMode) };
}

export function loadAppearanceSafe(owner: AppearanceOwner): Appearance {
  try {
    return loadAppearance(owner);
  } catch {
    return defaultAppearance();
  }
}

/** Stores the record of an account; false when storage refused. */
export function saveAppearance(owner: AppearanceOwner, appearance: Appearance): boolean {
  try {
    const local = storage();
    local.setItem(appearanceKey(owner), JSON.stringify(appearance));
    if (local.getItem(APPEARANCE_MIGRATED_KEY) === null) {
      local.removeItem(LEGACY_TEMA_KEY);
      if (owner === null) local.setItem(LEGACY_THEME_KEY, appearance.mode);
    }
    return true;
  } catch {
    return false;
  }
}

/**
 * Runs once the signed-in account is known. For an account, moves the older values to it when it
 * is the one they belong to and remembers it as the device's owner; when nobody is signed in,
 * loads the anonymous record and forgets the owner. A storage failure stops the steps and answers
 * what was loaded so far.
 */
export function migrateAppearance(owner: AppearanceOwner): Appearance {
  let loaded = defaultAppearance();
  try {
    const local = storage();
    if (owner === null) {
      loaded = loadAppearance(null);
      local.removeItem(APPEARANCE_OWNER_KEY);
      return loaded;
    }
    const marker = local.getItem(APPEARANCE_MIGRATED_KEY);
    if (marker === null) local.setItem(APPEARANCE_MIGRATED_KEY, pendingMigrationMarker(owner));
    loaded = loadAppearance(owner);
    local.setItem(APPEARANCE_OWNER_KEY, owner);
    if (marker === null || marker === pendingMigrationMarker(owner)) {
      local.setItem(appearanceKey(owner), JSON.stringify(loaded));
      local.removeItem(LEGACY_APPEARANCE_KEY);
      local.removeItem(LEGACY_THEME_KEY);
      local.removeItem(LEGACY_TEMA_KEY);
      local.setItem(APPEARANCE_MIGRATED_KEY, APPEARANCE_MIGRATED_DONE);
    }
  } catch {
    // What was loaded so far stands.
  }
  return loaded;
}
