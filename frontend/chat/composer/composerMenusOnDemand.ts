// The composer's menus, prompt form and formatting toolbar, as one module loaded at first use.
import { onDemandModule } from '../../platform/routing';

export const composerMenus = onDemandModule(() => import('./composerMenus'));
