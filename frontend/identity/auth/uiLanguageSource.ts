// The session as the language choice reads it: the signed-in user's chosen language, the active
// organization's default language, whether either is still being read, and the save of a language
// the user never chose. The active organization is read only while someone is signed in, and read
// again whenever the organization changes (its default language may be what changed).
import { followPageReloads } from '../../platform/cache';
import { type UiLanguageSessionSource, type UiLanguageSessionState } from '../../platform/i18n';
import { loadAuthClient } from './authClientOnDemand';
import { authStores, type AuthStores } from './authStores';
import { refetchActiveOrganizationAfterChange } from './organizationChanged';

function sameState(one: UiLanguageSessionState, other: UiLanguageSessionState): boolean {
  return (
    one.sessionLoading === other.sessionLoading &&
    one.organizationLoading === other.organizationLoading &&
    one.organizationDefaultLocale === other.organizationDefaultLocale &&
    one.organizationActive === other.organizationActive &&
    one.user?.id === other.user?.id &&
    one.user?.locale === other.user?.locale
  );
}

export function createUiLanguageSource(stores: AuthStores = authStores): UiLanguageSessionSource {
  const sessionStore = stores.session.atom;
  const organizationStore = stores.activeOrganization.atom;
  const sessionState = () => sessionStore.get();
  const organizationState = () => organizationStore.get();

  let snapshot: UiLanguageSessionState = {
    sessionLoading: true,
    user: null,
    organizationLoading: false,
    organizationDefaultLocale: null,
    organizationActive: false,
  };
  const getSnapshot = (): UiLanguageSessionState => {
    const session = sessionState();
    const user = session.data?.user ?? null;
    // Reading a store that nothing follows starts its request: the organization is read only for
    // a signed-in user.
    const organization = user === null ? null : organizationState();
    const next: UiLanguageSessionState = {
      sessionLoading: session.isPending && session.data === null,
      user: user ? { id: user.id, locale: user.locale ?? null } : null,
      organizationLoading: organization?.isPending ?? false,
      organizationDefaultLocale: organization?.data?.defaultLocale ?? null,
      organizationActive: (organization?.data ?? null) !== null,
    };
    if (!sameState(next, snapshot)) snapshot = next;
    return snapshot;
  };

  const subscribe = (onChange: () => void): (() => void) => {
    let stopOrganization: (() => void) | null = null;
    const followOrganization = () => {
      const signedIn = sessionState().data !== null;
      if (signedIn && stopOrganization === null) stopOrganization = organizationStore.listen(onChange);
      if (!signedIn && stopOrganization !== null) {
        stopOrganization();
        stopOrganization = null;
      }
    };
    const stopSession = sessionStore.listen(() => {
      followOrganization();
      onChange();
    });
    followOrganization();
    const stopOrganizationChanges = followPageReloads({
      organizationChanged: (change) => {
        if (stopOrganization !== null) void refetchActiveOrganizationAfterChange(change, stores);
      },
    });
    return () => {
      stopSession();
      stopOrganization?.();
      stopOrganizationChanges();
    };
  };

  return {
    subscribe,
    getSnapshot,
    saveUserLocale: async (locale) => {
      const { error } = await (await loadAuthClient()).updateUser({ locale });
      return error ? 'refused' : 'saved';
    },
  };
}

/** The page's one source, over the page's stores. */
export const UI_LANGUAGE_SOURCE: UiLanguageSessionSource = createUiLanguageSource();
