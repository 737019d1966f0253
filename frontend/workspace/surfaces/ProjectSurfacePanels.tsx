// The mounted surfaces of the project workspace's panel: one absolutely placed tab panel per open
// surface below the tab strip, hidden unless its surface is active and the picker is not showing,
// so a surface keeps its state while another is shown. A kind whose panels are shared has one panel
// that shows its active tab. Each panel's view is its kind's, loaded on demand; each is told whether
// it is the active one (`SurfaceActiveContext`), and all but the kinds that say otherwise may be
// annotated while they show.
import type { ComponentType, ReactNode } from 'react';
import { AnnotatableResourcePanel } from '../../chat';
import { onDemandModule, useTexts } from '../../platform';
import { openIds, type ProjectWorkspaceState } from './projectWorkspaceState';
import { tabId } from './projectWorkspaceTabs';
import { SurfaceActiveContext } from './surfaceActiveContext';
import type { AnySurfaceKind, SurfacePanelDefinition, SurfacePanelProps, SurfaceWorkspace } from './surfaceKinds';
import { SurfaceLoading } from './SurfaceLoading';
import type { SurfaceRef } from './surfaceRefs';
import { WORKSPACE_OWN_KINDS } from './workspaceOwnKinds';

/** The items the kinds' inventories list, by kind and surface identifier. */
export type InventoryItems = ReadonlyMap<string, ReadonlyMap<string, unknown>>;

export interface ProjectSurfacePanelsProps {
  state: ProjectWorkspaceState;
  items: InventoryItems;
  projectId: string;
  nameProject: string;
  /** The schedules that have a panel. */
  scheduleIds: readonly string[];
  /** The panel is on screen. */
  isPanelVisible: boolean;
  workspace: SurfaceWorkspace;
}

/** A shared panel is one per kind ("contextual-panel-automations"); every other tab has its own. */
export function surfacePanelId(state: ProjectWorkspaceState, surface: SurfaceRef): string {
  const definition = state.kinds.surfaceOf(surface)?.definition;
  return definition?.panel?.shared === true ? `contextual-panel-${definition.kind}s` : `contextual-panel-${tabId(surface)}`;
}

function PanelLoading({ definition }: { definition: AnySurfaceKind }) {
  const { t } = useTexts('projects');
  if (definition.loading === undefined) return null;
  return <SurfaceLoading testId={`surface-loading-${definition.kind}`} logoTestId={`surface-loading-${definition.kind}-logo`} label={definition.loading(t)} />;
}

const panelViews = new WeakMap<AnySurfaceKind, ComponentType<SurfacePanelProps>>();

/** The kind's panel view, loading on demand (one loader per definition). */
export function panelViewOf(definition: AnySurfaceKind, panel: SurfacePanelDefinition): ComponentType<SurfacePanelProps> {
  let view = panelViews.get(definition);
  if (view === undefined) {
    const module = onDemandModule(panel.load);
    view = module.view(
      (View) => View,
      () => <PanelLoading definition={definition} />,
    );
    panelViews.set(definition, view);
  }
  return view;
}

export interface SurfacePanelFrameProps {
  id: string;
  surface: SurfaceRef;
  testId?: string | undefined;
  isShown: boolean;
  isAnnotatable: boolean;
  /** The id of the tab of the surface it shows. */
  labelledBy: string;
  /** The App a panel shows, as its data-app-id. */
  appId?: string | undefined;
  /** The chat and project whose comments may name the panel's surface; without a chat it is not annotatable. */
  chatId: string | null;
  projectId: string | null;
  children: ReactNode;
}

/** One tab panel of a contextual panel, placed over the others and hidden unless it shows. */
export function SurfacePanel({ id, surface, testId, isShown, isAnnotatable, labelledBy, appId, chatId, projectId, children }: SurfacePanelFrameProps) {
  // The viewport takes no box: its surface is this tab panel while it shows.
  return (
    <AnnotatableResourcePanel chatId={chatId} projectId={projectId} resourceKey={surface} active={isShown && isAnnotatable}>
      <div
        role="tabpanel"
        id={id}
        aria-labelledby={labelledBy}
        data-testid={testId}
        data-surface={surface}
        data-app-id={appId}
        hidden={!isShown}
        className="absolute inset-0 overflow-auto"
      >
        <SurfaceActiveContext.Provider value={isShown}>{children}</SurfaceActiveContext.Provider>
      </div>
    </AnnotatableResourcePanel>
  );
}

/** The identifiers of a kind that have a panel of their own. */
function panelIds(state: ProjectWorkspaceState, definition: AnySurfaceKind, scheduleIds: readonly string[]): readonly string[] {
  if (definition.chatOnly === true && !state.hasChat) return [];
  if (definition.kind === WORKSPACE_OWN_KINDS.scheduled) return scheduleIds;
  return openIds(state, definition.kind);
}

export function ProjectSurfacePanels(props: ProjectSurfacePanelsProps) {
  const { state, items, projectId, nameProject, scheduleIds, isPanelVisible, workspace } = props;
  const { active } = state;
  const panelOf = (definition: AnySurfaceKind, panel: SurfacePanelDefinition, id: string, isShown: boolean) => {
    const View = panelViewOf(definition, panel);
    const surface = definition.ref(id);
    return (
      <View
        id={id}
        surface={surface}
        isShown={isShown}
        isNamed={state.locationSurface === surface}
        projectId={projectId}
        projectName={nameProject}
        chatId={state.chatId}
        item={items.get(definition.kind)?.get(id)}
        workspace={workspace}
      />
    );
  };

  return (
    <>
      {state.kinds.list.map((definition) => {
        // A kind without a panel is shown by its own provider (the plan documents).
        const { panel } = definition;
        if (panel === undefined) return null;
        const ids = panelIds(state, definition, scheduleIds);
        const annotatable = panel.annotatable !== false;
        if (panel.shared === true) {
          if (ids.length === 0) return null;
          const activeOf = state.kinds.surfaceOf(active);
          const activeId = activeOf?.definition === definition ? activeOf.id : null;
          const surface = activeId === null ? definition.kind : definition.ref(activeId);
          return (
            <SurfacePanel
              key={definition.kind}
              id={`contextual-panel-${definition.kind}s`}
              surface={surface}
              testId={panel.testId}
              isShown={isPanelVisible && activeId !== null}
              isAnnotatable={annotatable}
              labelledBy={tabId(activeId === null ? `${definition.kind}:` : definition.ref(activeId))}
              chatId={state.chatId}
              projectId={projectId}
            >
              {activeId !== null && panelOf(definition, panel, activeId, isPanelVisible)}
            </SurfacePanel>
          );
        }
        return ids.map((id) => {
          const surface = definition.ref(id);
          const isShown = isPanelVisible && active === surface;
          return (
            <SurfacePanel
              key={surface}
              id={surfacePanelId(state, surface)}
              surface={surface}
              testId={panel.testId}
              isShown={isShown}
              isAnnotatable={annotatable}
              labelledBy={tabId(surface)}
              chatId={state.chatId}
              projectId={projectId}
            >
              {panelOf(definition, panel, id, isShown)}
            </SurfacePanel>
          );
        });
      })}
    </>
  );
}
