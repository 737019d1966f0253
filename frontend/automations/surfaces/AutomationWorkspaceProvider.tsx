// The automations' part of a project's workspace: how often the agent changed each automation and
// asked to show it (an automation's surface reloads and reveals by these counts), and how often the
// project's automations changed on the server. The agent's announcements of an automation the list
// lacks reload the list and open the automation once it appears. It keeps the automations the
// chat's current run builds, as the workspace's host hands them over.
import { createContext, useCallback, useContext, useEffect, useState, useSyncExternalStore } from 'react';
import { invalidateCachedResource, invalidateProjectAutomations, subscribeWorkspaceEvents } from '../../platform';
import { agentActionSurfaceId, automationSurfaceId, parseAutomationSurface, type SurfaceKindProviderProps } from '../../workspace/contracts';
import { projectAutomationsKey } from '../automationsClient';

/** The server's changes of the project's automations count at most once per this many ms. */
const AUTOMATIONS_CHANGE_MIN_INTERVAL_MS = 2000;

export interface AutomationRevisions {
  /** Grows with each change of the project's automations on the server. */
  projectRevision: number;
  /** Per automation (lower-case id): how often the agent changed it, and how often it asked to show it. */
  byAutomation: Readonly<Record<string, { revision: number; reveal: number }>>;
}

const AutomationRevisionsContext = /* @__PURE__ */ createContext<AutomationRevisions>({ projectRevision: 0, byAutomation: {} });

export function useAutomationRevisions(): AutomationRevisions {
  return useContext(AutomationRevisionsContext);
}

const NOTHING_BUILT: readonly string[] = [];
const AutomationsBeingBuiltContext = /* @__PURE__ */ createContext<readonly string[]>(NOTHING_BUILT);

/** The automations the chat's current run builds (ids as the chat reports them, in any letter case). */
export function useAutomationsBeingBuilt(): readonly string[] {
  return useContext(AutomationsBeingBuiltContext);
}

export function AutomationWorkspaceProvider({ projectId, host, children }: SurfaceKindProviderProps) {
  const [projectRevision, setProjectRevision] = useState(0);
  const [byAutomation, setByAutomation] = useState<AutomationRevisions['byAutomation']>({});

  useEffect(
    () =>
      subscribeWorkspaceEvents({
        projectId,
        kinds: ['automations'],
        minIntervalMs: AUTOMATIONS_CHANGE_MIN_INTERVAL_MS,
        refresh: () => {
          setProjectRevision((revision) => revision + 1);
          return Promise.resolve();
        },
      }),
    [projectId],
  );

  /** The agent changed an automation: the cached list is dropped and its counts grow. */
  const changed = useCallback(
    (automationId: string, reveal: boolean) => {
      invalidateCachedResource(projectAutomationsKey(projectId));
      const id = automationId.toLowerCase();
      setByAutomation((current) => {
        const { revision = 0, reveal: reveals = 0 } = current[id] ?? {};
        return { ...current, [id]: { revision: revision + 1, reveal: reveals + (reveal ? 1 : 0) } };
      });
    },
    [projectId],
  );

  useEffect(
    () =>
      host.onClientAction((action) => {
        if (action.type === 'automation_workspace_updated') {
          if (action.projectId !== projectId) return;
          changed(action.automationId, action.reveal);
          const surface = automationSurfaceId(action.automationId);
          const listed = host.listed('automation');
          if (listed === null || surface === null || !listed.includes(parseAutomationSurface(surface) ?? '')) {
            invalidateProjectAutomations(projectId);
            if (action.reveal && surface !== null) host.openWhenListed(surface);
            return;
          }
          if (action.reveal) host.open(surface);
          return;
        }
        if (action.type !== 'open_surface') return;
        const automationId = parseAutomationSurface(agentActionSurfaceId(action.surface));
        if (automationId !== null) changed(automationId, true);
      }),
    [host, projectId, changed],
  );

  const building = useSyncExternalStore(host.building.subscribe, host.building.current, host.building.current);
  return (
    <AutomationRevisionsContext.Provider value={{ projectRevision, byAutomation }}>
      <AutomationsBeingBuiltContext.Provider value={building}>{children}</AutomationsBeingBuiltContext.Provider>
    </AutomationRevisionsContext.Provider>
  );
}
