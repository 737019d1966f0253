// The annotation sessions of one storage owner, one per "<owner or 'preview'>:<scope>" key, kept
// in memory for the page's life. A session that claims its chat moves to the chat's key, so the
// drafts of the unsaved new chat follow the chat once it exists.
import { createAnnotationSession, type AnnotationSession } from './annotationSession';

/** Starts keeping a session in storage at a key; returns the stop. */
export type StartAnnotationStorage = (session: AnnotationSession, key: string, restore: boolean, previousKey?: string) => () => void;

export interface AnnotationSessionRegistry {
  /** The session of the scope, made on first use. */
  sessionFor: (scope: string) => AnnotationSession;
  /** Forgets the keys whose session moved away and starts storage where none runs. */
  startStorage: () => void;
  stopStorage: () => void;
}

/** A project keeps its scope; any other conversation becomes its chat's. */
export function annotationScopeKey(scope: string, chatId: string): string {
  return scope.startsWith('project:') ? scope : `chat:${chatId}`;
}

interface Entry {
  session: AnnotationSession;
  key: string;
  scope: string;
  stop: (() => void) | null;
}

export function createAnnotationSessionRegistry(owner: string | undefined, start: StartAnnotationStorage): AnnotationSessionRegistry {
  const prefix = `${owner ?? 'preview'}:`;
  const entries = new Map<string, Entry>();
  const stopEntry = (entry: Entry) => {
    entry.stop?.();
    entry.stop = null;
  };

  const claim = (entry: Entry, chatId: string) => {
    const scope = annotationScopeKey(entry.scope, chatId);
    const key = prefix + scope;
    if (key === entry.key) return;
    const there = entries.get(key);
    if (there) stopEntry(there);
    stopEntry(entry);
    const previousKey = entry.key;
    // The old key keeps pointing here until the next change of scope, so the page still showing
    // that scope keeps this session.
    Object.assign(entry, { key, scope });
    entries.set(key, entry);
    if (owner !== undefined) entry.stop = start(entry.session, key, false, previousKey);
  };

  return {
    sessionFor(scope) {
      const key = prefix + scope;
      const found = entries.get(key);
      if (found) return found.session;
      const entry: Entry = { key, scope, stop: null, session: createAnnotationSession(owner !== undefined, (chatId) => claim(entry, chatId)) };
      entries.set(key, entry);
      return entry.session;
    },
    startStorage() {
      for (const [key, entry] of entries) {
        if (entry.key !== key) entries.delete(key);
        else if (owner !== undefined && !entry.stop) entry.stop = start(entry.session, key, true);
      }
    },
    stopStorage() {
      for (const entry of entries.values()) stopEntry(entry);
    },
  };
}
