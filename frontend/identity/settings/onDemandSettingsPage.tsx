// A settings page loaded on demand: until its code is in, the route shows the settings frame's
// skeleton rather than a blank window.
import type { ComponentType, ReactElement } from 'react';
import { onDemand } from '../../platform/routing';
import { SettingsFrameSkeleton } from './SettingsFrameSkeleton';

export function onDemandSettingsPage<Module>(load: () => Promise<Module>, pick: (module: Module) => ComponentType): ReactElement {
  return onDemand(load, pick, () => <SettingsFrameSkeleton />);
}
