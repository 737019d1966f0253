// The load of the settings navigation's entries, which the app lends (the list and its icons stay
// off the start). One read per load while the page lives, kept once it is in; a failed read is
// dropped, so the next view that asks tries again.
import type { IdentityParts } from './identityParts';
import type { SettingsEntry } from './settingsNavigation';

export type SettingsEntriesLoad = IdentityParts['loadSettingsEntries'];

export interface SettingsEntriesRead {
  promise: Promise<readonly SettingsEntry[]>;
  /** The entries, once they are in. */
  entries?: readonly SettingsEntry[];
}

const reads = new WeakMap<SettingsEntriesLoad, SettingsEntriesRead>();

export function readSettingsEntries(load: SettingsEntriesLoad): SettingsEntriesRead {
  const known = reads.get(load);
  if (known !== undefined) return known;
  const read: SettingsEntriesRead = {
    promise: load().then(
      (entries) => (read.entries = entries),
      (error: unknown) => {
        reads.delete(load);
        throw error;
      },
    ),
  };
  reads.set(load, read);
  return read;
}
