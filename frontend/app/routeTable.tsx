// Every client path, its page and its guard, composed from the rows that each subsystem supplies.
// Paths match without regard to letter case, and a literal segment wins over a parameter in the
// same place ("/projects/:id/parameter-tables/new" is the new-table page). Session rows sit behind
// the session gate; signed-in rows hang under the signed-in area, which holds the gate, the
// workspace providers and the surface pool.
import type { ReactElement } from 'react';
import { Navigate, type RouteObject } from 'react-router';
import { AGENTS_ROUTES } from '../agents';
import { APPS_ROUTES } from '../apps';
import { AUTOMATIONS_ROUTES } from '../automations';
import { CHAT_ROUTES } from '../chat';
import { IDENTITY_ROUTES, ReplacesPageLoadingScreen, SessionGate } from '../identity';
import { DEFAULT_LANDING_PATH, notFoundPageElement, type RouteAccess, type RouteRow } from '../platform/routing';
import { WORKSPACE_ROUTES } from '../workspace';
import { SignedInArea } from './SignedInArea';

const SUBSYSTEM_ROUTES: readonly RouteRow[] = [
  ...WORKSPACE_ROUTES,
  ...IDENTITY_ROUTES,
  ...AUTOMATIONS_ROUTES,
  ...APPS_ROUTES,
  ...CHAT_ROUTES,
  ...AGENTS_ROUTES,
];

function rowsWith(access: RouteAccess, wrap: (element: ReactElement) => ReactElement = (element) => element): RouteObject[] {
  return SUBSYSTEM_ROUTES.filter((row) => row.access === access).map(({ path, element }) => ({ path, element: wrap(element) }));
}

const outsideTheGate = (element: ReactElement) => <ReplacesPageLoadingScreen>{element}</ReplacesPageLoadingScreen>;

export const APP_ROUTES: RouteObject[] = [
  ...rowsWith('open', outsideTheGate),
  ...rowsWith('session', (element) => <SessionGate>{element}</SessionGate>),
  { element: <SignedInArea />, children: rowsWith('signed-in') },
  { path: '/', element: <Navigate replace to={DEFAULT_LANDING_PATH} /> },
  { path: '*', element: outsideTheGate(notFoundPageElement) },
];
