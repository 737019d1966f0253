// The resource workspace: a resource opened outside a chat, at full width, with the resources
// visited since as tabs (the trail), the "Open tab" menu of the project (or, for an App without a
// project, the choice of one) and "Start Session", which turns the tabs into a new chat.
import { Check, Loader2, MessageSquarePlus, Plus } from 'lucide-react';
import { useLayoutEffect, useMemo, useRef, useState, type ComponentType } from 'react';
import {
  Button,
  CHROME_CONTROL_SIZE_CLASS,
  DropdownMenu,
  DropdownMenuContent,
  DropdownMenuItem,
  DropdownMenuLabel,
  DropdownMenuTrigger,
  SurfaceTab,
  SurfaceTabStrip,
  chromeIconButtonClassName,
  isDesktopShell,
  useTabReorderDrag,
  useTexts,
} from '../../platform';
import { useProjects } from '../projects/ProjectsContext';
import { tabId } from './projectWorkspaceTabs';
import { useProjectWorkspaceTexts } from './projectWorkspaceTexts';
import { panelViewOf, SurfacePanel } from './ProjectSurfacePanels';
import type { ResourceTrailEntry } from './resourceTrail';
import { OpenTabMenu } from './OpenTabMenu';
import type { SurfaceKindRegistry, SurfaceKindTexts, SurfacePanelProps, SurfaceWorkspace } from './surfaceKinds';
import { SurfaceKindProviders, useSurfaceKindHost, type AttachedWorkspace, type SurfaceKindHostHandle } from './surfaceKindHost';
import { useSurfaceKinds } from './SurfaceKindsProvider';
import type { SurfaceRef } from './surfaceRefs';
import { useAppProjectResolution, type AppProjectResolution } from './useAppProjectResolution';
import { useResourceTrail, type ResourceTrail } from './useResourceTrail';
import { useStartResourceConversation } from './useStartResourceConversation';
import { useSurfaceInventories, type SurfaceInventories } from './useSurfaceInventories';
import { WindowNavigation } from './WindowNavigation';
import { projectSurfaceHref } from './workspaceLinks';
import { resourceKindLabel, resourceRoute, resourceSurfaceId, type WorkspaceResource } from './workspaceLocation';

export interface ResourceWorkspaceProps {
  resource: WorkspaceResource;
}

export function ResourceWorkspace({ resource }: ResourceWorkspaceProps) {
  const resolution = useAppProjectResolution(resource);
  const resolved = useMemo<WorkspaceResource>(
    () => (resource.projectId === null && resolution.projectId !== null ? { ...resource, projectId: resolution.projectId } : resource),
    [resource, resolution.projectId],
  );
  const kinds = useSurfaceKinds();
  const trail = useResourceTrail(resolved, kinds);
  const { projectId } = resolved;
  if (projectId === null) return <ResourceWorkspaceView resource={resolved} trail={trail} kinds={kinds} resolution={resolution} inventories={null} />;
  return <ProjectResourceWorkspace key={projectId} projectId={projectId} resource={resolved} trail={trail} kinds={kinds} resolution={resolution} />;
}

interface ViewProps {
  resource: WorkspaceResource;
  trail: ResourceTrail;
  kinds: SurfaceKindRegistry;
  resolution: AppProjectResolution;
  inventories: SurfaceInventories | null;
  /** The kinds' providers' view of the workspace, with a project. */
  kindHost?: SurfaceKindHostHandle;
}

/** With a project: its inventories name the tabs and fill the "Open tab" menu; its kinds' providers sit around. */
function ProjectResourceWorkspace(props: Omit<ViewProps, 'inventories'> & { projectId: string }) {
  const inventories = useSurfaceInventories(props.projectId, props.kinds);
  const kindHost = useSurfaceKindHost();
  return (
    <SurfaceKindProviders kinds={props.kinds} projectId={props.projectId} host={kindHost.host}>
      <ResourceWorkspaceView {...props} inventories={inventories} kindHost={kindHost} />
    </SurfaceKindProviders>
  );
}

/** The name a kind's inventory gives a surface, when it lists it. */
function inventoryName(kinds: SurfaceKindRegistry, inventories: SurfaceInventories | null, surface: SurfaceRef): string | undefined {
  const of = kinds.surfaceOf(surface);
  if (of === null || inventories === null) return undefined;
  return inventories.byKind.get(of.definition.kind)?.entries.find((entry) => entry.id === of.id)?.name;
}

/** The item a kind's inventory lists for a surface, which its panel may show at once. */
function inventoryItem(kinds: SurfaceKindRegistry, inventories: SurfaceInventories | null, surface: SurfaceRef): unknown {
  const of = kinds.surfaceOf(surface);
  const inventory = of?.definition.inventory;
  if (of === null || inventory === undefined || inventories === null) return undefined;
  return inventories.byKind.get(of.definition.kind)?.items?.find((item) => inventory.entry(item)?.id === of.id);
}

/**
 * A tab's label in its kind's words: the inventory's name of the surface, else the name the entry
 * was given or its panel loaded; a kind's own word when neither is known.
 */
function tabLabel(kinds: SurfaceKindRegistry, t: SurfaceKindTexts, entry: ResourceTrailEntry, listedName: string | undefined): string {
  const definition = kinds.surfaceOf(resourceSurfaceId(entry.resource, kinds))?.definition;
  const known = listedName ?? (entry.label === resourceKindLabel(entry.resource.kind, kinds) ? undefined : entry.label);
  return definition === undefined ? (known ?? entry.label) : definition.label(t, known);
}

/** The ids a kind's inventory lists once ready, else null. */
function listedIds(inventories: SurfaceInventories | null, kind: string): readonly string[] | null {
  const inventory = inventories?.byKind.get(kind);
  return inventory?.status === 'ready' ? inventory.entries.map((entry) => entry.id) : null;
}

/**
 * Lends the kinds' providers the workspace's operations while it shows; they act on the trail as it
 * is when they act, not as it was when it was attached.
 */
function useAttachedOperations(kindHost: SurfaceKindHostHandle | undefined, operations: AttachedWorkspace): void {
  const latest = useRef(operations);
  useLayoutEffect(() => {
    latest.current = operations;
  });
  useLayoutEffect(
    () =>
      kindHost?.attach({
        open: (surface, label) => latest.current.open(surface, label),
        close: (surface) => latest.current.close(surface),
        nameOf: (surface) => latest.current.nameOf(surface),
        rename: (surface, name) => latest.current.rename?.(surface, name),
        openWhenListed: (surface) => latest.current.openWhenListed(surface),
        listed: (kind) => latest.current.listed(kind),
      }),
    [kindHost],
  );
}

function ResourceWorkspaceView({ resource, trail, kinds, resolution, inventories, kindHost }: ViewProps) {
  const { t } = useTexts('panels');
  const texts = useProjectWorkspaceTexts();
  const { projects } = useProjects();
  const { creating, start } = useStartResourceConversation(kinds);
  const [shownOnce, setShownOnce] = useState<ReadonlySet<string>>(() => new Set([trail.activeKey]));
  if (!shownOnce.has(trail.activeKey)) setShownOnce(new Set([...shownOnce, trail.activeKey]));
  const keys = trail.tabs.map((entry) => resourceSurfaceId(entry.resource, kinds));
  const drag = useTabReorderDrag(keys, trail.reorder);
  const { projectId } = resource;
  const projectName = projects?.find((project) => project.id === projectId)?.name ?? '';

  const { t: kindTexts } = useTexts('projects');
  const labelOf = (entry: ResourceTrailEntry) => tabLabel(kinds, kindTexts, entry, inventoryName(kinds, inventories, resourceSurfaceId(entry.resource, kinds)));
  // The chat started from the trail keeps each tab under the name its tab shows, the inventory's when it lists it.
  const withListedName = (entry: ResourceTrailEntry): ResourceTrailEntry => {
    const listed = inventoryName(kinds, inventories, resourceSurfaceId(entry.resource, kinds));
    return listed === undefined ? entry : { ...entry, label: listed };
  };
  const workspace: SurfaceWorkspace = {
    open: (surface, label) => {
      if (projectId !== null) trail.open(projectSurfaceHref(projectId, surface, undefined, kinds), label);
    },
    close: trail.close,
    nameOf: (surface) => inventoryName(kinds, inventories, surface),
    rename: trail.rename,
  };
  // A tab of the trail shows its surface whether or not the kind's inventory lists it yet.
  useAttachedOperations(kindHost, { ...workspace, openWhenListed: (surface) => workspace.open(surface), listed: (kind) => listedIds(inventories, kind) });
  const startLabel = creating ? t('resourceWorkspace.starting') : t('resourceWorkspace.start');
  return (
    <div
      data-testid="workspace-split"
      data-workspace-mode="resource"
      className={`flex w-full min-h-0 flex-col bg-background text-foreground ${isDesktopShell() ? 'h-full' : 'h-dvh'}`}
    >
      <section
        data-testid="map-band"
        aria-label={t('resourceWorkspace.panel')}
        data-surface={trail.activeKey}
        className="flex min-h-0 w-full flex-1 flex-col"
      >
        <SurfaceTabStrip
          label={t('resourceWorkspace.strip')}
          beforeTabs={<WindowNavigation hasChat={false} />}
          afterTabs={
            projectId !== null && inventories !== null ? (
              <ProjectOpenTabMenu projectId={projectId} trail={trail} kinds={kinds} inventories={inventories} />
            ) : (
              <AppProjectMenu resolution={resolution} />
            )
          }
          actions={
            <Button
              variant="outline"
              size="sm"
              data-testid="resource-start-conversation"
              disabled={creating || projectId === null}
              aria-label={startLabel}
              title={creating ? startLabel : projectId === null ? t('resourceWorkspace.needsProject') : undefined}
              onClick={() => start(resource, trail.tabs.map(withListedName))}
            >
              {creating ? <Loader2 className="animate-spin" aria-hidden="true" /> : <MessageSquarePlus aria-hidden="true" />}
              {t('resourceWorkspace.start')}
            </Button>
          }
        >
          {trail.tabs.map((entry) => {
            const key = resourceSurfaceId(entry.resource, kinds);
            const label = labelOf(entry);
            const Icon = kinds.surfaceOf(key)?.definition.icon;
            return (
              <SurfaceTab
                key={key}
                id={tabId(key)}
                testId={tabId(key)}
                label={label}
                icon={Icon === undefined ? undefined : <Icon aria-hidden="true" />}
                selected={key === trail.activeKey}
                ariaControls={panelId(key)}
                closeLabel={texts.closeTab(label)}
                onSelect={() => trail.select(key)}
                onClose={() => trail.close(key)}
                drag={drag.getTabDragProps(key)}
              />
            );
          })}
        </SurfaceTabStrip>
        <div className="relative min-h-0 flex-1">
          {trail.tabs.map((entry) => {
            const key = resourceSurfaceId(entry.resource, kinds);
            const route = resourceRoute(entry.resource, kinds);
            const isActive = key === trail.activeKey;
            const isMounted = isActive || (route?.keepsPanelMounted === true && shownOnce.has(key));
            return (
              <SurfacePanel
                key={key}
                id={panelId(key)}
                surface={key}
                testId={route?.panelTestId ?? `contextual-${entry.resource.kind}-panel`}
                isShown={isActive}
                isAnnotatable={kinds.surfaceOf(key)?.definition.panel?.annotatable !== false}
                labelledBy={tabId(key)}
                chatId={null}
                projectId={projectId}
                appId={route?.panelCarriesAppId === true ? entry.resource.id : undefined}
              >
                {isMounted && (
                  <ResourceSurface
                    resource={entry.resource}
                    isActive={isActive}
                    kinds={kinds}
                    projectName={projectName}
                    workspace={workspace}
                    item={inventoryItem(kinds, inventories, key)}
                  />
                )}
              </SurfacePanel>
            );
          })}
        </div>
      </section>
    </div>
  );
}

function panelId(key: SurfaceRef): string {
  return `contextual-panel-${key.replace(':', '-')}`;
}

/** The kind's view (one per kind, cached by `panelViewOf`) with the panel's props. */
function renderPanel(View: ComponentType<SurfacePanelProps>, props: SurfacePanelProps) {
  return <View {...props} />;
}

interface ResourceSurfaceProps {
  resource: WorkspaceResource;
  isActive: boolean;
  kinds: SurfaceKindRegistry;
  projectName: string;
  workspace: SurfaceWorkspace;
  /** The inventory's item of the resource, when it lists it. */
  item: unknown;
}

/** The kind's own panel for the resource, loaded on demand. */
export function ResourceSurface({ resource, isActive, kinds, projectName, workspace, item }: ResourceSurfaceProps) {
  const surface = resourceSurfaceId(resource, kinds);
  const of = kinds.surfaceOf(surface);
  const panel = of?.definition.panel;
  if (of === null || panel === undefined) return null;
  // Only a kind with a path of its own may lack a project (an App opened from its address): its
  // panel needs none, so it shows while the project is resolved, and when there is none at all.
  if (resource.projectId === null && of.definition.route?.ownPath === undefined) return null;
  return renderPanel(panelViewOf(of.definition, panel), {
    id: of.id,
    surface,
    isShown: isActive,
    isNamed: isActive,
    projectId: resource.projectId ?? '',
    projectName,
    chatId: null,
    item,
    workspace,
  });
}

interface ProjectOpenTabMenuProps {
  projectId: string;
  trail: ResourceTrail;
  kinds: SurfaceKindRegistry;
  inventories: SurfaceInventories;
}

/** The project's resources to open as further tabs, then its documents. */
function ProjectOpenTabMenu({ projectId, trail, kinds, inventories }: ProjectOpenTabMenuProps) {
  const openIds = (kind: string) =>
    trail.tabs.flatMap((entry) => {
      const of = kinds.surfaceOf(resourceSurfaceId(entry.resource, kinds));
      return of?.definition.kind === kind ? [of.id] : [];
    });
  return (
    <OpenTabMenu
      kinds={kinds}
      inventories={inventories}
      openIds={openIds}
      offersSingle={(definition) => definition.chatOnly !== true}
      open={(surface, label) => trail.open(projectSurfaceHref(projectId, surface, undefined, kinds), label)}
    />
  );
}

/** For an App without a project: the projects it is bound to, to choose the one it runs in. */
function AppProjectMenu({ resolution }: { resolution: AppProjectResolution }) {
  const { t } = useTexts('panels');
  const texts = useProjectWorkspaceTexts();
  const { bindings, isLoading, hasError } = resolution;
  return (
    <DropdownMenu modal={false}>
      <DropdownMenuTrigger aria-label={texts.openTab} title={texts.openTab} className={chromeIconButtonClassName(CHROME_CONTROL_SIZE_CLASS)}>
        <Plus aria-hidden="true" />
      </DropdownMenuTrigger>
      <DropdownMenuContent align="start" data-testid="app-project-menu" className="w-64">
        {isLoading ? (
          <DropdownMenuItem disabled>{t('resourceWorkspace.loadingProject')}</DropdownMenuItem>
        ) : hasError ? (
          <>
            <DropdownMenuLabel>{t('resourceWorkspace.projectFailed')}</DropdownMenuLabel>
            <DropdownMenuItem onSelect={resolution.retry}>{t('resourceWorkspace.retry')}</DropdownMenuItem>
          </>
        ) : bindings.length === 0 ? (
          <DropdownMenuItem disabled>{t('resourceWorkspace.noProject')}</DropdownMenuItem>
        ) : (
          <>
            <DropdownMenuLabel>{t('resourceWorkspace.chooseProject')}</DropdownMenuLabel>
            {bindings.map((binding) => (
              <DropdownMenuItem key={binding.projectId} onSelect={() => resolution.select(binding.projectId)}>
                <span className="flex-1 truncate">{binding.name}</span>
                {resolution.projectId === binding.projectId && <Check aria-hidden="true" />}
              </DropdownMenuItem>
            ))}
          </>
        )}
      </DropdownMenuContent>
    </DropdownMenu>
  );
}
