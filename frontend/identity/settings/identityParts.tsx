// The parts of later subsystems that identity's pages show: the list of the user's personal
// memories, which the workspace owns. Identity cannot import it, so the app lends it through this
// context; without it the personalization page shows no memory list.
import { createContext, useContext, type ComponentType } from 'react';
import type { MemoryManagerListProps } from '../../workspace/contracts';

export interface IdentityParts {
  MemoryList: ComponentType<MemoryManagerListProps>;
}

const NO_PARTS: IdentityParts = { MemoryList: () => null };

export const IdentityPartsContext = createContext<IdentityParts>(NO_PARTS);

export function useIdentityParts(): IdentityParts {
  return useContext(IdentityPartsContext);
}
