// What each subsystem hands the app for its pages: one row per client path, with the guard the
// path needs. The app composes the rows of every subsystem into the route table.
import type { ComponentType, ReactElement, ReactNode } from 'react';
import { onDemandModule } from './onDemandModule';

/**
 * Who may open the path: anyone ("open"), a signed-in session with an active organization
 * ("session", behind the session gate), or the same inside the signed-in area with its layout and
 * providers ("signed-in").
 */
export type RouteAccess = 'open' | 'session' | 'signed-in';

export interface RouteRow {
  path: string;
  access: RouteAccess;
  element: ReactElement;
}

/**
 * A page loaded on demand; the route shows the fallback (else nothing) while its code loads, and a
 * notice if it fails to. The route's next visit tries a failed load again.
 */
export function onDemand<Module>(load: () => Promise<Module>, pick: (module: Module) => ComponentType, fallback?: () => ReactNode): ReactElement {
  const Page = onDemandModule(load).view(pick, fallback);
  return <Page />;
}
