// The parts of later subsystems that identity's pages show: the app lends them, since identity
// cannot import what builds on it.
import type { IdentityParts } from '../identity';
import { MemoryManagerList } from '../workspace';

export const IDENTITY_PARTS: IdentityParts = {
  MemoryList: MemoryManagerList,
};
