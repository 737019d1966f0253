// The sources of the sidebar's Pinned list (the pin sources' kinds, sessions and projects), what
// the frame knows of them before the list's own code is in: whether some source is still unknown,
// and the entries in the default order.
import type { Chat } from '../../chat/contracts';
import type { Project } from '../projects/projectRecords';
import type { AnyPinSource, PinnedItems } from './pinSources';

export type PinnedEntry =
  | { key: string; kind: 'chat'; name: string; record: Chat }
  | { key: string; kind: 'project'; name: string; record: Project }
  | { key: string; kind: 'source'; name: string; record: unknown; of: PinnedKind };

/** A pin source with what its hook read. */
export interface PinnedKind {
  readonly source: AnyPinSource;
  readonly pinned: PinnedItems<unknown>;
}

export interface PinnedSources {
  /** The pin sources' items, in the sources' order. */
  kinds: readonly PinnedKind[];
  /** null until the pinned sessions first loaded. */
  chats: readonly Chat[] | null;
  /** null until the projects list first loaded. */
  projects: readonly Project[] | null;
  projectsLoading: boolean;
}

// Where sessions and projects stand among the pin sources in the default order.
const SESSIONS_ORDER = 20;
const PROJECTS_ORDER = 40;

/** Whether some source is still unknown (the list then shows its loading placeholder). */
export function isPinnedListUnknown(sources: PinnedSources): boolean {
  return sources.kinds.some((kind) => !kind.pinned.known) || sources.chats === null || (sources.projects === null && sources.projectsLoading);
}

function kindEntries(of: PinnedKind): PinnedEntry[] {
  return of.pinned.items.map((record): PinnedEntry => {
    const row = of.source.row(record);
    return { key: `${of.source.kind}:${row.id}`, kind: 'source', name: row.name, record, of };
  });
}

/** The entries in the default order: by the sources' order, sessions at 20 and projects at 40. */
export function defaultPinnedEntries(sources: PinnedSources): PinnedEntry[] {
  const groups: { order: number; entries: () => PinnedEntry[] }[] = [
    ...sources.kinds.map((kind) => ({ order: kind.source.order, entries: () => kindEntries(kind) })),
    {
      order: SESSIONS_ORDER,
      entries: () => (sources.chats ?? []).map((record): PinnedEntry => ({ key: `chat:${record.id}`, kind: 'chat', name: record.title ?? '', record })),
    },
    {
      order: PROJECTS_ORDER,
      entries: () =>
        (sources.projects ?? [])
          .filter((project) => project.pinnedAt !== null)
          .map((record): PinnedEntry => ({ key: `project:${record.id}`, kind: 'project', name: record.name, record })),
    },
  ];
  return groups.sort((a, b) => a.order - b.order).flatMap((group) => group.entries());
}
