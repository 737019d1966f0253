// Keeps the interface language in step with the session: the account's language when it chose
// one, else the active organization's default, else the browser's. A signed-in user who never
// chose a language gets the resolved one saved to the account, once per user and page, and only
// once an organization is active: saved before, the browser's language would hide for good the
// default of the organization the user is about to choose or create.
import { useEffect, useRef, useSyncExternalStore } from 'react';
import { UiLanguageLoadError, setUiLanguage } from './i18n';
import { localeToPersist, pickBrowserLanguage, resolveUiLanguage, type UiLanguage } from './languages';

/** What the language choice reads of the session and the active organization. */
export interface UiLanguageSessionState {
  /** True while the session is being read. */
  sessionLoading: boolean;
  /** The signed-in user, or null when nobody is signed in. */
  user: { id: string; locale: string | null } | null;
  /** True while the active organization is being read. */
  organizationLoading: boolean;
  /** The active organization's default language (null when it has none or there is none). */
  organizationDefaultLocale: string | null;
  /** An active organization has been read (false while the user chooses or creates one). */
  organizationActive: boolean;
}

/** "refused": the server answered the save with an error. */
export type LocaleSaveOutcome = 'saved' | 'refused';

/** The session as the authentication client offers it to the language choice. */
export interface UiLanguageSessionSource {
  subscribe: (onChange: () => void) => () => void;
  /** The current state; the same object until it changes. */
  getSnapshot: () => UiLanguageSessionState;
  /** Saves the account's language; rejects when no answer came. */
  saveUserLocale: (locale: UiLanguage) => Promise<LocaleSaveOutcome>;
}

const SIGNED_OUT: UiLanguageSessionState = {
  sessionLoading: false,
  user: null,
  organizationLoading: false,
  organizationDefaultLocale: null,
  organizationActive: false,
};

/** The source before the authentication client provides one: nobody is signed in. */
export const SIGNED_OUT_LANGUAGE_SOURCE: UiLanguageSessionSource = {
  subscribe: () => () => undefined,
  getSnapshot: () => SIGNED_OUT,
  saveUserLocale: () => Promise.resolve('refused'),
};

export interface UiLanguageSyncProps {
  source?: UiLanguageSessionSource;
  /** Tells the user that the language's texts could not be loaded (the interface kept its language). */
  onLanguageLoadFailed?: (language: UiLanguage) => void;
}

export function UiLanguageSync({ source = SIGNED_OUT_LANGUAGE_SOURCE, onLanguageLoadFailed }: UiLanguageSyncProps) {
  const state = useSyncExternalStore(source.subscribe, source.getSnapshot, source.getSnapshot);
  const userId = state.user?.id ?? null;
  const userLocale = state.user?.locale ?? null;
  // The organization's default counts only while someone is signed in.
  const organizationDefault = state.user ? state.organizationDefaultLocale : null;
  const pending = state.sessionLoading || (state.user !== null && state.organizationLoading);
  const awaitingOrganization = state.user !== null && !state.organizationActive;

  const appliedFor = useRef<string | null>(null);
  const seenUserFor = useRef<string | null>(null);
  const savesStarted = useRef(new Set<string>());
  const onLanguageLoadFailedRef = useRef(onLanguageLoadFailed);
  useEffect(() => {
    onLanguageLoadFailedRef.current = onLanguageLoadFailed;
  }, [onLanguageLoadFailed]);

  useEffect(() => {
    if (pending) return;
    const user = userId === null ? null : { locale: userLocale };

    const applyKey = JSON.stringify([userId, userLocale, organizationDefault]);
    if (appliedFor.current !== applyKey) {
      appliedFor.current = applyKey;
      setUiLanguage(resolveUiLanguage(user, pickBrowserLanguage(), organizationDefault)).catch((error: unknown) => {
        if (!(error instanceof UiLanguageLoadError)) throw error;
        console.error(error);
        onLanguageLoadFailedRef.current?.(error.language);
      });
    }

    if (awaitingOrganization) return;
    const userKey = JSON.stringify([userId, userLocale]);
    if (seenUserFor.current === userKey) return;
    seenUserFor.current = userKey;
    if (userId === null || savesStarted.current.has(userId)) return;
    const language = localeToPersist(user, pickBrowserLanguage(), organizationDefault);
    if (language === null) return;

    savesStarted.current.add(userId);
    source.saveUserLocale(language).then(
      (outcome) => {
        // A refused save may be tried again on the next change of user or locale; a save that got
        // no answer is not.
        if (outcome === 'refused' && source.getSnapshot().user?.id === userId) savesStarted.current.delete(userId);
      },
      () => undefined,
    );
  }, [pending, awaitingOrganization, userId, userLocale, organizationDefault, source]);

  return null;
}
