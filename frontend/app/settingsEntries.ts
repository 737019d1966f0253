// The settings navigation's entries, each written by the subsystem that owns the page beside its
// route rows: one line per owner. Their places come from each entry's group and order.
import { AGENTS_SETTINGS_ENTRIES } from '../agents';
import { IDENTITY_SETTINGS_ENTRIES, type SettingsEntry } from '../identity';

export const SETTINGS_ENTRIES: readonly SettingsEntry[] = [
  ...IDENTITY_SETTINGS_ENTRIES,
  ...AGENTS_SETTINGS_ENTRIES,
];
