// The memory list as the pages lent it mount it: only settings pages show it, so its code loads
// when one of them first draws it and the start of the page does not carry it.
import { onDemandModule } from '../../platform/routing';

const memoryManagerListModule = onDemandModule(() => import('./MemoryManagerList'));

export const MemoryManagerList = memoryManagerListModule.view((module) => module.MemoryManagerList);
