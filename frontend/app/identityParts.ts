// What identity's pages show that other subsystems supply: the app lends it, since identity cannot
// import what builds on it. The settings navigation's entries load with the first settings page.
import type { IdentityParts } from '../identity';
import { MemoryManagerList } from '../workspace';

export const IDENTITY_PARTS: IdentityParts = {
  MemoryList: MemoryManagerList,
  loadSettingsEntries: () => import('./settingsEntries').then((module) => module.SETTINGS_ENTRIES),
};
