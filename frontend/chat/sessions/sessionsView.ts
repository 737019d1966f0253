// What the sessions page shows, worked out from the loaded list and the page's own changes: the
// sessions with the renames, moves and deletions made here, the rows that pass the search and the
// project filter, and which body the page draws.
import type { Chat } from './chatRecord';
import { localeMatcher } from './localeSearch';

export interface ProjectOverride {
  projectId: string | null;
  projectName: string | null;
}

export interface SessionOverrides {
  titles: ReadonlyMap<string, string>;
  projects: ReadonlyMap<string, ProjectOverride>;
  deleted: ReadonlySet<string>;
}

/** The list without the sessions deleted here, with the titles and projects changed here; null while unknown. */
export function shownSessions(sessions: readonly Chat[] | null, overrides: SessionOverrides): Chat[] | null {
  if (sessions === null) return null;
  return sessions
    .filter((session) => !overrides.deleted.has(session.id))
    .map((session) => {
      const title = overrides.titles.get(session.id);
      const project = overrides.projects.get(session.id);
      if (title === undefined && project === undefined) return session;
      return { ...session, ...(title !== undefined ? { title } : {}), ...(project ?? {}) };
    });
}

/** The rows in the chosen project (all when none) whose title or project name contains the search. */
export function visibleSessions(shown: readonly Chat[], projectFilter: string, search: string, locale: string): Chat[] {
  const matches = localeMatcher(search, locale);
  return shown.filter(
    (session) =>
      (projectFilter === '' || session.projectId === projectFilter) && (matches(session.title ?? '') || matches(session.projectName ?? '')),
  );
}

export type SessionsBody = 'skeleton' | 'empty' | 'no-matches' | 'list' | 'none';

export interface SessionsBodyInput {
  error: boolean;
  shown: readonly Chat[] | null;
  searching: boolean;
  isLoading: boolean;
  searchText: string;
  visibleCount: number;
}

/** The body under the header (the error alert shows above it on its own). */
export function sessionsBody({ error, shown, searching, isLoading, searchText, visibleCount }: SessionsBodyInput): SessionsBody {
  if (!error && (shown === null || searching)) return 'skeleton';
  if (shown === null) return 'none';
  if (!isLoading && shown.length === 0 && searchText.trim() === '') return 'empty';
  if (visibleCount === 0) return shown.length > 0 ? 'no-matches' : 'none';
  return 'list';
}

const dateFormats = new Map<string, Intl.DateTimeFormat>();

/** One formatter per language and form: making one is far dearer than using it, and a list dates thousands of rows. */
function dateFormat(locale: string, withYear: boolean): Intl.DateTimeFormat {
  const key = `${locale}|${String(withYear)}`;
  let format = dateFormats.get(key);
  if (format === undefined) {
    format = new Intl.DateTimeFormat(locale, { day: 'numeric', month: 'short', ...(withYear ? { year: 'numeric' } : {}) });
    dateFormats.set(key, format);
  }
  return format;
}

/** "15 Mar", with the year when it is not this year; null when the time does not parse. */
export function sessionDate(lastMessageAt: string | undefined, locale: string, now: Date = new Date()): string | null {
  if (lastMessageAt === undefined) return null;
  const time = new Date(lastMessageAt);
  if (Number.isNaN(time.getTime())) return null;
  return dateFormat(locale, time.getFullYear() !== now.getFullYear()).format(time);
}
