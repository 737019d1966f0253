// The registry of surface kinds. Each kind of tab that a project workspace can hold (a document,
// an App, an automation, …) is one definition, written by the subsystem that owns the kind; the app
// composes the definitions into one list. The workspace's tab state, tab strip, picker, "Open tab"
// menu, panels and storage work over that list and name no kind of another subsystem, so a new kind
// touches only its owner and the app's list. The string forms of the references stay as they are
// ("app:aa:<id>", "recon:<automation>:<node>"): each definition reads and builds its own.
import type { TFunction } from 'i18next';
import type { ComponentType, ReactNode } from 'react';
import type { ClientAction } from '../../chat/contracts';
import type { ResourceKind, WindowEventName } from '../../platform';
import type { SurfaceRef } from './surfaceRefs';
import type { WorkspaceTabs } from './workspaceTabs';

/** The retry group of a project's lists that reload together ("Retry Apps and Agents"). */
export const PROJECT_RESOURCES_RETRY_GROUP = 'project-resources';

/** The texts a definition takes its words from (the "projects" namespace). */
export type SurfaceKindTexts = TFunction<'projects'>;

/** The sidebar's texts, which a kind's sidebar section takes its words from. */
export type SurfaceSidebarTexts = TFunction<'sidebar'>;

export type SurfaceKindIcon = ComponentType<{ className?: string; 'aria-hidden'?: boolean | 'true' | 'false' }>;

type ListField = {
  [Field in keyof WorkspaceTabs]: WorkspaceTabs[Field] extends readonly string[] ? Field : never;
}[keyof WorkspaceTabs];
type LabelField = {
  [Field in keyof WorkspaceTabs]: WorkspaceTabs[Field] extends Readonly<Record<string, string>> ? Field : never;
}[keyof WorkspaceTabs];

/**
 * Where a kind's open tabs are kept in the scope's stored record: the record's own fields for the
 * kinds that it names, or its flag for a kind named alone, or elsewhere (the plan documents, which
 * their own provider keeps). A kind without one is kept among the record's other surfaces. A
 * chat-only kind is kept in the chat's own record.
 */
export type SurfaceKindStorage =
  | { readonly ids: Exclude<ListField, 'openSurfaceOrder' | 'agentScheduledIds' | 'openOtherSurfaces'>; readonly labels?: Exclude<LabelField, 'otherSurfaceLabels'> }
  | { readonly flag: 'documentsOpen' | 'sourcesOpen' }
  | { readonly keptElsewhere: true };

/** One item of a kind's inventory as the picker and the "Open tab" menu offer it. */
export interface SurfaceInventoryEntry {
  /** The identifier of the item's surface (what its reference carries after the kind). */
  readonly id: string;
  /** The item's own id, for the page's element attributes. */
  readonly itemId: string;
  readonly name: string;
  /** The label its tab keeps when it opens; without one the tab shows the kind's own words. */
  readonly label?: string;
  /** A second, dimmer text in the picker (a table's slug, a document's folder). */
  readonly secondary?: string;
  /** What the picker's search looks in. */
  readonly searchText: string;
}

/**
 * A window event after which an inventory is dropped and read again: when its detail's projectId
 * is the project's (or, with `emptyMeansEveryProject`, empty).
 */
export interface SurfaceInventoryChange {
  readonly event: WindowEventName;
  readonly emptyMeansEveryProject?: boolean;
}

/** The project's list of items of a kind, which the picker and the menu offer. */
export interface SurfaceInventoryDefinition<Item> {
  /** The resource cache's key of the project's list. */
  readonly key: (projectId: string) => string;
  /** Reads the list; the signal, when given, aborts a read that is no longer wanted. */
  readonly load: (projectId: string, signal?: AbortSignal) => Promise<Item[]>;
  /**
   * "always-read" (the default): read again whenever it is shown, and shown as loading while a
   * dropped list is read again. "reuse-fresh": a fresh cached list is reused, the list is read
   * again on window focus, and the last list keeps showing while it is read again.
   */
  readonly freshness?: 'always-read' | 'reuse-fresh';
  /** Lists that reload together: one retry, one change event, one server invalidation reload all. */
  readonly retryGroup?: string;
  readonly changedBy?: SurfaceInventoryChange;
  /** The server's invalidation kind of the list, and what it does then (drop the list, tell its views). */
  readonly serverChanges?: { readonly kind: ResourceKind; readonly onChange: (projectId: string, reload: () => void) => void };
  /** A failure that still gives part of the list: the part, and the message to show. */
  readonly partial?: (error: unknown) => { items: Item[]; message: string } | null;
  /** The entry of an item; an item that cannot be opened gives none. */
  readonly entry: (item: Item) => SurfaceInventoryEntry | null;
}

/** A kind's category in the surface picker. */
export interface SurfacePickerCategory {
  /** The category's name in the page ("apps"), as the picker's tab and its results carry it. */
  readonly category: string;
  /** Where the category stands among the others, lowest first. */
  readonly order: number;
  readonly title: (t: SurfaceKindTexts) => string;
  /** The element id of a result; "contextual-picker-option" without one. */
  readonly optionTestId?: (itemId: string) => string;
  /** What a result shows when its secondary text is empty (the documents' "Root"). */
  readonly emptySecondary?: (t: SurfaceKindTexts) => string;
}

/** A kind's submenu of the "Open tab" menu, listing its inventory. */
export interface SurfaceSubmenuDefinition {
  readonly title: (t: SurfaceKindTexts) => string;
  readonly loading: (t: SurfaceKindTexts) => string;
  /** The loading row shows skeleton lines, its text for screen readers only. */
  readonly loadingSkeleton?: boolean;
  readonly failed: (t: SurfaceKindTexts) => string;
  readonly retryLabel: (t: SurfaceKindTexts) => string;
  readonly empty: (t: SurfaceKindTexts) => string;
  /** What loaded is listed also while the list loads again or failed in part (parameter tables). */
  readonly listsPartial?: boolean;
}

/** What the workspace lends the panels, menus and providers of the kinds. */
export interface SurfaceWorkspace {
  /** Opens the surface's tab (with its label, when given) and shows it. */
  readonly open: (surface: SurfaceRef, label?: string) => void;
  readonly close: (surface: SurfaceRef) => void;
  /** The name a kind's inventory gives a surface, when it lists it. */
  readonly nameOf: (surface: SurfaceRef) => string | undefined;
  /**
   * The name a surface's panel loaded (a document's, a node's): the surface's tab takes it as what
   * is known of the surface. A workspace that keeps no names of its tabs leaves it out.
   */
  readonly rename?: (surface: SurfaceRef, name: string) => void;
}

export interface SurfacePanelProps<Item = unknown> {
  /** The surface's identifier ("" for a kind named alone). */
  readonly id: string;
  readonly surface: SurfaceRef;
  /** The panel is on screen with this surface. */
  readonly isShown: boolean;
  /** The location names this surface. */
  readonly isNamed: boolean;
  readonly projectId: string;
  readonly projectName: string;
  readonly chatId: string | null;
  /** The inventory's item of the surface, when it lists it. */
  readonly item: Item | undefined;
  readonly workspace: SurfaceWorkspace;
}

export interface SurfacePanelDefinition<Item = unknown> {
  /** Loads the panel's view; it loads on demand, when a tab of the kind first shows. */
  readonly load: () => Promise<ComponentType<SurfacePanelProps<Item>>>;
  /** One panel shows the active tab of the kind ("contextual-panel-<kind>s"); else one per tab. */
  readonly shared?: boolean;
  /** The panel element's data-testid. */
  readonly testId?: string;
  /** The panel can be annotated (true unless said otherwise). */
  readonly annotatable?: boolean;
}

/** What a kind's provider gets: it sits around the project's workspace while the project shows. */
export interface SurfaceKindProviderProps {
  readonly projectId: string;
  readonly host: SurfaceKindHost;
  readonly children: ReactNode;
}

/** The project workspace as a kind's provider sees it. */
export interface SurfaceKindHost extends SurfaceWorkspace {
  /** Opens the surface once the kind's inventory lists it. */
  readonly openWhenListed: (surface: SurfaceRef) => void;
  /** The ids the kind's inventory lists once ready, else null. */
  readonly listed: (kind: string) => readonly string[] | null;
  /** Hears the agent's client actions; answers the function that stops it. */
  readonly onClientAction: (listener: (action: ClientAction) => void) => () => void;
  /** The ids of what the chat's current run builds, as the chat reports them (the automations it builds). */
  readonly building: RunBuilding;
}

/** A store of what the chat's current run builds: the ids now, and their changes. */
export interface RunBuilding {
  readonly current: () => readonly string[];
  /** Hears each change; answers the function that stops it. */
  readonly subscribe: (listener: () => void) => () => void;
}

/**
 * The groups of kinds whose tabs show after an active tab closes, in this order: the automation
 * map's, the working surfaces' (Apps, agents, plans, schedules, tables) and the reference surfaces'
 * (sources and documents).
 */
export const SURFACE_FALLBACK_GROUPS = ['primary', 'working', 'reference'] as const;
export type SurfaceFallbackGroup = (typeof SURFACE_FALLBACK_GROUPS)[number];

/** A kind's place among the tabs that show after another's closes: its group and its rank in it, lowest first. */
export interface SurfaceCloseFallback {
  readonly group: SurfaceFallbackGroup;
  readonly order: number;
}

/**
 * What shows after an active tab of a kind closes: the first open tab of its owner's kinds named in
 * `own`, else of the kinds of these groups, by group and rank.
 */
export interface SurfaceAfterClose {
  readonly own?: readonly string[];
  readonly groups?: readonly SurfaceFallbackGroup[];
}

/** A resource opened outside a chat, as the resource workspace (full width) and its trail name it. */
export interface WorkspaceResource {
  /** The kind's name, or the name its route gives its resources ("reconciliation"). */
  kind: string;
  /** The surface's identifier, or what the kind's route reads from it (a reconciliation's automation, the documents' project). */
  id: string;
  /** Null only for a resource opened from a path of its own outside any project (an App's). */
  projectId: string | null;
  /** A reconciliation's node. */
  nodeId?: string;
}

/** How a kind's resource opens full width, as a tab of the resource workspace's trail. */
export interface SurfaceRouteDefinition {
  /** The tab's word while no name of it is known, as the trail first keeps it ("Automation"). */
  readonly label: string;
  /** Its panel stays mounted once shown while another tab of the trail shows. */
  readonly keepsPanelMounted?: boolean;
  /** A path below the project's, "/projects/<project>/<segment>/<id>"; `linked` when links take it too. */
  readonly projectPath?: { readonly segment: string; readonly linked?: boolean };
  /** A path outside any project, "/<segment>/<id>", and the surface identifier of the path's id. */
  readonly ownPath?: { readonly segment: string; readonly id: (pathId: string) => string; readonly home: string };
  /** Its live surface is kept by reference alone, the same in every project (not per project). */
  readonly keptAcrossProjects?: boolean;
  /** The panel element carries the resource's id as its App id (`data-app-id`). */
  readonly panelCarriesAppId?: boolean;
  /** The full-width panel's data-testid; "contextual-<resource kind>-panel" without one. */
  readonly panelTestId?: string;
  /** A resource named otherwise than by the kind and the surface's identifier. */
  readonly resource?: SurfaceResourceNaming;
}

/** How a kind names its resources when not as `{ kind, id }` of the surface. */
export interface SurfaceResourceNaming {
  /** The resources' kind name, when not the kind's. */
  readonly kind?: string;
  /** The resource's id (and node) from the surface's identifier; null when it opens none. */
  readonly read?: (id: string, projectId: string | null) => { id: string; nodeId?: string } | null;
  /** The surface's identifier of a resource. */
  readonly surfaceId?: (resource: WorkspaceResource) => string;
  /** The key that the workspace instances showing it share ("resourcePanel"); the surface's reference without one. */
  readonly panelKey?: (resource: WorkspaceResource) => string;
}

/** What a link to a kind's surface carries into the chat started from its full-width view. */
export interface SurfaceLinkDefinition {
  /** The query values kept from the view (an App's view and filters, an automation's node and table). */
  readonly carries: readonly string[];
}

/** A kind's surfaces as the agent's workspace context of a chat turn tells them. */
export interface SurfaceContextDefinition {
  /** Where its open surfaces stand when no tab order is given, lowest first. */
  readonly order: number;
  /** The input's field of the open identifiers, when no tab order is given ("openAppIds"). */
  readonly openField?: `open${string}Ids`;
  /** The context's field that names the identifier of the kind's surface while it is active (an App's). */
  readonly activeField?: 'activeAppId';
}

export interface SurfaceKindDefinition<Item = unknown> {
  /** The kind's name: a reference is the name alone or the name, ":" and an identifier. */
  readonly kind: string;
  /** Reads one of the kind's references: its identifier ("" for a kind named alone), or null. */
  readonly parse: (ref: string) => string | null;
  /** The reference of an identifier. */
  readonly ref: (id: string) => SurfaceRef;
  readonly icon: SurfaceKindIcon;
  /** The tab's label from what is known of the surface (a stored or inventory name), else the kind's words. */
  readonly label: (t: SurfaceKindTexts, known: string | undefined) => string;
  /** The tab's label comes from the inventory's name, not from a stored one. */
  readonly labelFromInventory?: boolean;
  readonly storage?: SurfaceKindStorage;
  /** The panel of the kind's surfaces; a kind without one is shown by its own provider (plan documents). */
  readonly panel?: SurfacePanelDefinition<Item>;
  readonly inventory?: SurfaceInventoryDefinition<Item>;
  readonly picker?: SurfacePickerCategory;
  readonly menu?: SurfaceSubmenuDefinition;
  /** Whether the picker and the "Open tab" menu offer the kind (true unless said otherwise). */
  readonly isOffered?: boolean;
  /** A kind named alone is offered as one item of the "Open tab" menu, checked while open. */
  readonly menuItem?: (t: SurfaceKindTexts) => string;
  /** What the panel shows while its view loads; nothing without it. */
  readonly loading?: (t: SurfaceKindTexts) => string;
  /** A place for the renderer of the surface's snapshot, which no kind has yet. */
  readonly snapshot?: ComponentType<{ props: Readonly<Record<string, unknown>> }>;
  /** Tabs of the kind exist only beside a chat (the chat's sources). */
  readonly chatOnly?: boolean;
  /** A tab of the kind counts as active when the location names it (Apps, agents). */
  readonly activeWhenNamed?: boolean;
  /** Opening waits until the inventory is ready and finds the item there; an unlisted one opens nothing. */
  readonly opensFromInventory?: boolean;
  /**
   * When the inventory is ready: "prune" closes the tabs it no longer lists (the active one with the
   * fallback alert); "close-removed" closes the tabs of items that the previous ready list had.
   */
  readonly followsInventory?: 'prune' | 'close-removed';
  /** Where its tabs stand among those that show after another kind's active tab closes; none: never so. */
  readonly closeFallback?: SurfaceCloseFallback;
  /** What shows after an active tab of this kind closes; without it, the kind's own next tab. */
  readonly afterClose?: SurfaceAfterClose;
  /** After an active tab closes, the tab before it (else after it) in the kind's own list comes first. */
  readonly closesToNeighbour?: boolean;
  /** What the agent's open_surface does: open the tab and show it, or only show it. Absent: nothing. */
  readonly agentOpens?: 'open' | 'show';
  /**
   * What the agent's close_surface does: close it as its tab, or remove the tab and show the first
   * open tab of the kinds the agent opens (in their fallback order).
   */
  readonly agentCloses?: 'tab' | 'to-agent-opened';
  /** At most this many tabs of the kind show; the rest are in a menu with this label. */
  readonly overflow?: { readonly visible: number; readonly label: (t: SurfaceKindTexts) => string };
  /** Sits around the project's workspace: the kind's own state, and what it does on the agent's actions. */
  readonly Provider?: ComponentType<SurfaceKindProviderProps>;
  // Where else the kind's resources show. The trail's "Start Session" keeps them by `storage`.
  /** Full width, in the resource workspace and its trail. */
  readonly route?: SurfaceRouteDefinition;
  /** The query values a link to its surface carries. */
  readonly link?: SurfaceLinkDefinition;
  /** Its entry in the agent's workspace context; a kind without one never reaches the agent. */
  readonly context?: SurfaceContextDefinition;

  // Where else the kind's items show; a place reads its own group, and a kind without one is not there.
  /** Its section of an unfolded project in the sidebar tree, listing its inventory. */
  readonly sidebar?: SurfaceSidebarDefinition<Item>;
  /** How the sidebar's Pinned list keys its items. */
  readonly pin?: SurfacePinDefinition<Item>;
  /** Its results in the global search and where they lead. */
  readonly search?: SurfaceSearchDefinition;
  /** Its group on the projects page, listing its inventory. */
  readonly projectsPage?: SurfaceProjectsPageDefinition;
  /** Its tab of cards on the project's overview, listing its inventory. */
  readonly hub?: SurfaceHubDefinition<Item>;
}

/** A row of a kind's section of the sidebar tree. */
export interface SurfaceSidebarRow {
  /** The identifier of the item's surface, which its link opens. */
  readonly id: string;
  /** The item's own id, for the row's element id. */
  readonly itemId: string;
  readonly name: string;
  /** The link's title; the name without one. */
  readonly title?: string;
}

/** What the sidebar does for a row of the tree when the member asks: pin or unpin it, edit its details. */
export interface SurfaceSidebarRequests {
  /** The pin keys the Pinned list holds, and those whose pin or unpin is on its way. */
  readonly pinned: ReadonlySet<string>;
  readonly pinning: ReadonlySet<string>;
  /** Pins (true) or unpins an item of the kind; without it the rows offer no pin. */
  readonly togglePin?: (kind: string, item: unknown, projectId: string, pinned: boolean) => void;
  readonly editDetails?: (kind: string, item: unknown, projectId: string) => void;
}

export interface SurfaceSidebarRowProps<Item> {
  readonly kind: string;
  readonly item: Item;
  readonly projectId: string;
  readonly pinned: boolean;
  readonly pinning: boolean;
  readonly requests: SurfaceSidebarRequests;
  /** The classes of the row's options button, which shows while the row is hovered or focused. */
  readonly optionsClassName: string;
}

/**
 * A kind's section of an unfolded project in the sidebar tree, as rows of its inventory (its key,
 * load, change event and partial failure), so that the tree and the workspace share one list.
 */
export interface SurfaceSidebarDefinition<Item> {
  /** Where the section stands among the others, lowest first (documents 20); the project's sessions come last. */
  readonly order: number;
  /** The section's element id is "sidebar-tree-<section>", a row's "sidebar-tree-<row>-<itemId>". */
  readonly testIds: { readonly section: string; readonly row: string };
  readonly heading: (t: SurfaceSidebarTexts) => string;
  /** The noun its "Show more" counts ("automations"). */
  readonly noun: (t: SurfaceSidebarTexts) => string;
  /** The error row's text, from what failed. */
  readonly unavailable: (t: SurfaceSidebarTexts, failure: unknown) => string;
  /** The error row's Retry label for screen readers, when it says more than "Retry". */
  readonly retryLabel?: (t: SurfaceSidebarTexts) => string;
  /** The rows' icon; the kind's own without one. */
  readonly icon?: SurfaceKindIcon;
  /** The row of an item; an item the tree leaves out gives none. */
  readonly row: (item: Item) => SurfaceSidebarRow | null;
  /** What the row shows after the name (a paused mark). */
  readonly Mark?: ComponentType<{ item: Item }>;
  /** The row's options (its menu), at its end. */
  readonly Actions?: ComponentType<SurfaceSidebarRowProps<Item>>;
}

/** How the Pinned list names a kind's items. */
export interface SurfacePinDefinition<Item> {
  /** The item's key in the Pinned list and its stored order ("<kind>:<id>"). */
  readonly key: (item: Item) => string;
}

/** A kind's results in the global search. */
export interface SurfaceSearchDefinition {
  /** The kind of result the search endpoint names it by. */
  readonly resultKind: string;
  /** Where its tab and group stand among the others, lowest first (sessions 10, projects 20, documents 50). */
  readonly order: number;
  /** The words of its tab and group. */
  readonly label: (t: SurfaceSidebarTexts) => string;
  /** The icon of its tab and results; the kind's own without one. */
  readonly icon?: SurfaceKindIcon;
  /** The address a result opens; the surface of the result's id in its project without one. */
  readonly href?: (result: { readonly id: string; readonly projectId?: string }) => string | null;
}

/** A kind's group on the projects page's list view, which lists its inventory. */
export interface SurfaceProjectsPageDefinition {
  /** The group's name in the page ("automations"), its element ids' part. */
  readonly group: string;
  /** Where it stands among the groups, lowest first (documents 30, assets 40, sessions 60). */
  readonly order: number;
  readonly label: (t: SurfaceKindTexts) => string;
  /** The items' icon; the kind's own without one. */
  readonly icon?: SurfaceKindIcon;
}

/** The overview's texts, which a kind's tab and cards take their words from. */
export type SurfaceHubTexts = TFunction<'panels'>;

/** What a kind's cards on the project overview are given. */
export interface SurfaceHubListProps<Item> {
  readonly projectId: string;
  /** The items the tab's search leaves, in the inventory's order. */
  readonly items: readonly Item[];
  /** The list failed; its items are the part that loaded, if any. */
  readonly failed: boolean;
  /** Reads the overview again, keeping what shows until the answers. */
  readonly reload: () => Promise<void>;
  /** Changes the shown list at once (a renamed item), before a read again answers. */
  readonly update: (change: (items: readonly Item[]) => readonly Item[]) => void;
  /** Where the kind's "New" leads, and why it is denied when it is; null when the kind has none. */
  readonly create: { readonly href: string; readonly deniedReason: string | undefined } | null;
}

/**
 * A kind's tab on the project overview, listing its inventory (its load and partial failure). The
 * overview reads the lists with the project, with or without emptying what shows, and a list's
 * re-read lands only when it is the newest of that list.
 */
export interface SurfaceHubDefinition<Item> {
  /** The tab's name in the query ("?tab=apps"), its search's words and its element ids. */
  readonly tab: string;
  /** Where the tab stands among the others, lowest first (documents 30, assets 50); the first shows when the query names none. */
  readonly order: number;
  readonly label: (t: SurfaceHubTexts) => string;
  /** The overview cannot show without the list: its failure is the page's, and a failed re-read keeps the cards. */
  readonly required?: boolean;
  /** What reads the list again: the inventory's change event, and the server's announcements of these kinds. */
  readonly rereadOn?: { readonly change?: boolean; readonly announcements?: readonly ResourceKind[] };
  /** What the tab's search looks in. */
  readonly searchText: (item: Item) => string;
  /** The entry of the "New" menu (its element id's part), the permission it needs, and where it leads. */
  readonly create?: {
    readonly id: string;
    readonly label: (t: SurfaceHubTexts) => string;
    readonly permission: string;
    readonly href: (projectId: string) => string;
  };
  /** The classes of the placeholder cards while the overview loads, and of a last line they show. */
  readonly placeholder?: { readonly card?: string; readonly lastLine?: string };
  /** The tab's cards, which load on demand. */
  readonly load: () => Promise<ComponentType<SurfaceHubListProps<Item>>>;
}

/** The identifier of a reference of the kind ("<kind>:<id>"), or null when it is not one. */
export function identifierOf(kind: string, ref: string): string | null {
  return ref.length > kind.length + 1 && ref.startsWith(`${kind}:`) ? ref.slice(kind.length + 1) : null;
}

/** A definition whose items' type the registry need not know. */
// eslint-disable-next-line @typescript-eslint/no-explicit-any -- the items stay with their own definition
export type AnySurfaceKind = SurfaceKindDefinition<any>;

/** The kind of a reference and its identifier. */
export interface SurfaceOfKind {
  readonly definition: AnySurfaceKind;
  readonly id: string;
}

export interface SurfaceKindRegistry {
  /** The definitions in the list's order, which is the order new tabs take by kind. */
  readonly list: readonly AnySurfaceKind[];
  readonly get: (kind: string) => AnySurfaceKind | undefined;
  /** The kind and identifier of a reference, or null when no kind reads it. */
  readonly surfaceOf: (ref: string | null | undefined) => SurfaceOfKind | null;
}

export const DUPLICATE_SURFACE_KIND_TEXT = 'Duplicate surface kind';

/** The registry of a list of definitions; a kind defined twice is a mistake in the composition. */
export function surfaceKindRegistry(list: readonly AnySurfaceKind[]): SurfaceKindRegistry {
  const byKind = new Map<string, AnySurfaceKind>();
  for (const definition of list) {
    if (byKind.has(definition.kind)) throw new Error(`${DUPLICATE_SURFACE_KIND_TEXT}: ${definition.kind}`);
    byKind.set(definition.kind, definition);
  }
  return {
    list,
    get: (kind) => byKind.get(kind),
    surfaceOf: (ref) => {
      if (typeof ref !== 'string') return null;
      const definition = byKind.get(ref.split(':', 1)[0] ?? '');
      const id = definition?.parse(ref) ?? null;
      return definition === undefined || id === null ? null : { definition, id };
    },
  };
}
