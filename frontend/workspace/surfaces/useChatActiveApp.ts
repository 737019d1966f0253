// The App open in a chat's or a project's scope ("chat:<id>", "project:<id>"), kept in step with
// the location's "surface" parameter and the scope's stored tabs. Its name is the stored label,
// replaced by the name the server gives for a declared App; agents open and close Apps through
// client actions.
import { useCallback, useEffect, useState } from 'react';
import { useSearchParams } from 'react-router';
import type { ClientAction } from '../../chat/contracts';
import { APP_RESOURCE } from '../../apps/contracts';
import { isAppDeclarationRef } from '../../platform/appReferences';
import { useResource } from '../../platform/cache';
import { activeAppSource, withActiveApp, withAppLabel, withoutApp } from './chatActiveApp';
import { agentActionSurfaceId, parseAppSurface, type SurfaceRef } from './surfaceRefs';
import { readWorkspaceTabs, saveWorkspaceTabs } from './workspaceTabs';

export interface ChatActiveApp {
  /** The active App's surface ("app:<reference>"). */
  surface: SurfaceRef | undefined;
  /** The active App's reference, as its surface names it. */
  appId: string | undefined;
  appName: string | undefined;
  applyClientAction(action: ClientAction): void;
  closeActiveApp(): void;
}

const SURFACE_PARAMETER = 'surface';

export const useChatActiveApp: (scope: string) => ChatActiveApp = (scope) => {
  const [searchParams, setSearchParams] = useSearchParams();
  // Bumped after each write of the stored tabs, so the render reads them again.
  const [, setStoredVersion] = useState(0);
  const surfaceParameter = searchParams.get(SURFACE_PARAMETER);
  const tabs = readWorkspaceTabs(scope);
  const { surface, fromStorage } = activeAppSource(surfaceParameter, tabs);
  const reference = surface === null ? null : parseAppSurface(surface);

  // A stored App shows in the location without a new history entry; an App the location names
  // becomes the stored active and open one.
  useEffect(() => {
    if (surface === null) return;
    if (fromStorage) {
      setSearchParams(
        (current) => {
          const next = new URLSearchParams(current);
          next.set(SURFACE_PARAMETER, surface);
          return next;
        },
        { replace: true },
      );
      return;
    }
    const stored = readWorkspaceTabs(scope);
    const next = withActiveApp(stored, surface);
    if (next !== stored) saveWorkspaceTabs(scope, next);
  }, [scope, surface, fromStorage, setSearchParams]);

  // The name of a declared App from the server, stored as the App's label; the load for an App left
  // behind is dropped.
  const declared = reference !== null && isAppDeclarationRef(reference) ? reference : null;
  const { state: declaration } = useResource(APP_RESOURCE, declared);
  const fetchedName = declared !== null && declaration.status === 'ready' ? declaration.data.name.trim() : '';
  useEffect(() => {
    if (declared === null || fetchedName === '') return;
    const stored = readWorkspaceTabs(scope);
    const next = withAppLabel(stored, declared, fetchedName);
    if (next !== stored) saveWorkspaceTabs(scope, next);
  }, [scope, declared, fetchedName]);

  const open = useCallback(
    (app: SurfaceRef) => {
      saveWorkspaceTabs(scope, withActiveApp(readWorkspaceTabs(scope), app));
      setStoredVersion((version) => version + 1);
      setSearchParams((current) => {
        const next = new URLSearchParams(current);
        next.set(SURFACE_PARAMETER, app);
        return next;
      });
    },
    [scope, setSearchParams],
  );

  const close = useCallback(
    (app: SurfaceRef) => {
      saveWorkspaceTabs(scope, withoutApp(readWorkspaceTabs(scope), app));
      setStoredVersion((version) => version + 1);
      if (searchParams.get(SURFACE_PARAMETER) !== app) return;
      setSearchParams((current) => {
        const next = new URLSearchParams(current);
        next.delete(SURFACE_PARAMETER);
        return next;
      });
    },
    [scope, searchParams, setSearchParams],
  );

  const applyClientAction = useCallback(
    (action: ClientAction) => {
      if (action.type !== 'open_surface' && action.type !== 'close_surface') return;
      const app = agentActionSurfaceId(action.surface);
      if (app === null || parseAppSurface(app) === null) return;
      if (action.type === 'open_surface') open(app);
      else close(app);
    },
    [open, close],
  );

  const closeActiveApp = useCallback(() => {
    if (surface !== null) close(surface);
  }, [surface, close]);

  const storedLabel = reference === null ? undefined : tabs.appLabels[reference];
  const appName = fetchedName === '' ? storedLabel : fetchedName;
  return { surface: surface ?? undefined, appId: reference ?? undefined, appName, applyClientAction, closeActiveApp };
};
