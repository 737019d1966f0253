// What identity's pages show that other subsystems supply: the app lends it, since identity cannot
// import what builds on it.
import type { IdentityParts } from '../identity';
import { MemoryManagerList } from '../workspace';
import { SETTINGS_ENTRIES } from './settingsEntries';

export const IDENTITY_PARTS: IdentityParts = {
  MemoryList: MemoryManagerList,
  settingsEntries: SETTINGS_ENTRIES,
};
