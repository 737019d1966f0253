// What identity's pages show that others supply, lent by the app: the list of the user's personal
// memories, which the workspace owns and identity cannot import, and the load of the settings
// navigation's entries, which each subsystem writes for its own pages and the app composes. Without
// the app the personalization page shows no memory list and the navigation no entry.
import { createContext, useContext, type ComponentType } from 'react';
import type { MemoryManagerListProps } from '../../workspace/contracts';
import type { SettingsEntry } from './settingsNavigation';

export interface IdentityParts {
  MemoryList: ComponentType<MemoryManagerListProps>;
  /** Loads the settings navigation's entries; called once while the page lives, again after a failure. */
  loadSettingsEntries: () => Promise<readonly SettingsEntry[]>;
}

const NO_PARTS: IdentityParts = { MemoryList: () => null, loadSettingsEntries: () => Promise.resolve([]) };

export const IdentityPartsContext = createContext<IdentityParts>(NO_PARTS);

export function useIdentityParts(): IdentityParts {
  return useContext(IdentityPartsContext);
}
