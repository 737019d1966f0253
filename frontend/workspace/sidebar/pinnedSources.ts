// The sources of the sidebar's Pinned list (pinned Apps, sessions, automations and projects), what
// the frame knows of them before the list's own code is in: whether some source is still unknown,
// and the entries in the default order.
import type { AppSummary } from '../../apps/contracts';
import type { ShownPinnedAutomation } from '../../automations/contracts';
import type { Chat } from '../../chat/contracts';
import type { Project } from '../projects/projectRecords';

export type PinnedEntry =
  | { key: string; kind: 'app'; name: string; record: AppSummary }
  | { key: string; kind: 'chat'; name: string; record: Chat }
  | { key: string; kind: 'automation'; name: string; record: ShownPinnedAutomation }
  | { key: string; kind: 'project'; name: string; record: Project };

export interface PinnedSources {
  apps: readonly AppSummary[];
  appsLoading: boolean;
  /** null until the pinned sessions first loaded. */
  chats: readonly Chat[] | null;
  /** null while unknown (never loaded, or the projects list is unknown). */
  automations: readonly ShownPinnedAutomation[] | null;
  /** null until the projects list first loaded. */
  projects: readonly Project[] | null;
  projectsLoading: boolean;
}

/** An automation's key in the Pinned list. */
export const automationPinKey = (automationId: string) => `automation:${automationId}`;

/** Whether some source is still unknown (the list then shows its loading placeholder). */
export function isPinnedListUnknown(sources: PinnedSources): boolean {
  return sources.appsLoading || sources.chats === null || sources.automations === null || (sources.projects === null && sources.projectsLoading);
}

/** The entries in the default order: Apps, sessions, automations, then projects. */
export function defaultPinnedEntries(sources: PinnedSources): PinnedEntry[] {
  return [
    ...sources.apps.map((record): PinnedEntry => ({ key: `app:${record.id}`, kind: 'app', name: record.name, record })),
    ...(sources.chats ?? []).map((record): PinnedEntry => ({ key: `chat:${record.id}`, kind: 'chat', name: record.title ?? '', record })),
    ...(sources.automations ?? []).map((record): PinnedEntry => ({ key: automationPinKey(record.id), kind: 'automation', name: record.name, record })),
    ...(sources.projects ?? [])
      .filter((project) => project.pinnedAt !== null)
      .map((record): PinnedEntry => ({ key: `project:${record.id}`, kind: 'project', name: record.name, record })),
  ];
}
