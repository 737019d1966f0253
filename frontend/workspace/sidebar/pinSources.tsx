// The kinds whose items the sidebar's Pinned list shows beside its own sessions and projects, each
// defined by the subsystem that owns it and composed by the app (the list must be known on the
// start route, where the Pinned list shows, so it is not part of the kinds loaded on demand). And
// what an owner adds to every session row's menu. The pinned rows, the rail and the project tree's
// pin requests read this list; they name no kind of their own beside sessions and projects.
import { createContext, use, useMemo, type ComponentType, type ReactNode } from 'react';
import type { Chat } from '../../chat/contracts';
import type { SurfaceKindIcon } from '../surfaces/surfaceKinds';

/** A project as a pin source's hook reads it: its items show only once their projects are known. */
export interface PinProject {
  readonly id: string;
  readonly name: string;
}

/** A kind's pinned items as its hook reads them. */
export interface PinnedItems<Item> {
  /** The items pinned now (those of the last read while one is on its way). */
  readonly items: readonly Item[];
  /** False until the items are first known: the list shows its placeholder meanwhile. */
  readonly known: boolean;
  /** The ids of the items whose pin or unpin is on its way. */
  readonly pinning: ReadonlySet<string>;
  /** Pins (true) or unpins an item of a project, from the project tree's menu; without it the tree offers no pin. */
  readonly setPinned?: (item: unknown, projectId: string, pinned: boolean) => void;
}

/** What a kind's dialog, which the sidebar holds outside the rows, is opened on. */
export interface PinDialogTarget {
  readonly kind: string;
  readonly item: unknown;
  readonly projectId: string;
}

export interface PinnedRowActionsProps<Item, Pinned extends PinnedItems<Item> = PinnedItems<Item>> {
  readonly item: Item;
  /** What the kind's hook read, with the owner's own operations. */
  readonly pinned: Pinned;
  /** The classes of the row's options button, which shows while the row is hovered or focused. */
  readonly optionsClassName: string;
  /** Opens the kind's dialog on the item. */
  readonly openDialog: (item: Item, projectId: string) => void;
}

/** A pinned item's row: its link and the surface that marks it as the current row. */
export interface PinnedRowDefinition {
  /** The item's own id: the row's element id is "pinned-<kind>-<id>", its key "<kind>:<id>". */
  readonly id: string;
  readonly name: string;
  readonly href: string;
  /** The link's title; none without one. */
  readonly title?: string;
  /** The surface the row stands for: the row is current while it is open. */
  readonly surface: string;
}

/**
 * A kind whose items the Pinned list shows. Its hook runs on every page, so it is light (a store's
 * snapshot); the row's menu and the dialog load on demand.
 */
export interface PinSource<Item, Pinned extends PinnedItems<Item> = PinnedItems<Item>> {
  readonly kind: string;
  /** Where its items stand in the list's default order, lowest first (sessions 20, projects 40). */
  readonly order: number;
  readonly usePinned: (projects: readonly PinProject[] | null) => Pinned;
  readonly row: (item: Item) => PinnedRowDefinition;
  readonly icon: SurfaceKindIcon;
  /** The row's options (its menu), at its end. */
  readonly Actions?: ComponentType<PinnedRowActionsProps<Item, Pinned>>;
  /** The dialog its rows and the project tree's rows open (its details); it closes itself on success. */
  readonly Dialog?: ComponentType<{ target: PinDialogTarget; onClose: () => void }>;
}

/** What an owner adds to the end of every session row's menu, and the dialog the row holds for it. */
export interface SessionRowMenuAddition {
  readonly items: ReactNode;
  /** The open dialog; null when none is open. */
  readonly dialog: ReactNode;
}

/** An owner's addition to every session row's menu; its hook runs once per row, when its menu first opens. */
export interface SessionRowSource {
  readonly useSessionMenu: (session: Chat) => SessionRowMenuAddition;
}

// eslint-disable-next-line @typescript-eslint/no-explicit-any -- each source's items stay with its own definition
export type AnyPinSource = PinSource<any, any>;

export type PinSourceEntry = AnyPinSource | SessionRowSource;

export const isPinSource = (entry: PinSourceEntry): entry is AnyPinSource => 'kind' in entry;

export interface PinSourceList {
  readonly entries: readonly PinSourceEntry[];
  readonly pins: readonly AnyPinSource[];
  readonly sessionRows: readonly SessionRowSource[];
}

/** The list's entries, parted into pin sources (in their default order) and session-row additions. */
export function pinSourceList(entries: readonly PinSourceEntry[]): PinSourceList {
  const pins = entries.filter(isPinSource).sort((a, b) => a.order - b.order);
  const sessionRows = entries.filter((entry): entry is SessionRowSource => !isPinSource(entry));
  return { entries, pins, sessionRows };
}

const PinSourcesContext = createContext<PinSourceList>(pinSourceList([]));

/**
 * Lends the sidebar the app's pin sources, after those of an enclosing provider (a test's); without
 * one the Pinned list holds sessions and projects only.
 */
export function PinSourcesProvider({ entries, children }: { entries: readonly PinSourceEntry[]; children: ReactNode }) {
  const enclosing = use(PinSourcesContext);
  const sources = useMemo(() => pinSourceList([...enclosing.entries, ...entries]), [enclosing, entries]);
  return <PinSourcesContext value={sources}>{children}</PinSourcesContext>;
}

export function usePinSources(): PinSourceList {
  return use(PinSourcesContext);
}
