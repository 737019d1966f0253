// What each subsystem hands the app for its pages: one row per client path, with the guard the
// path needs. The app composes the rows of every subsystem into the route table.
import { Suspense, lazy, type ComponentType, type ReactElement } from 'react';
import { OnDemandBoundary } from './OnDemandBoundary';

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

/** A page loaded on demand; the route shows nothing while its code loads, and a notice if it fails to. */
export function onDemand<Module>(load: () => Promise<Module>, pick: (module: Module) => ComponentType): ReactElement {
  const Page = lazy(async () => ({ default: pick(await load()) }));
  return (
    <OnDemandBoundary>
      <Suspense fallback={null}>
        <Page />
      </Suspense>
    </OnDemandBoundary>
  );
}
