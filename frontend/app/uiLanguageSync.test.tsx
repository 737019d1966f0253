// The language choice at the root, over the signed-in session, against the fake server.
import { act, screen, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { UI_LANGUAGE_SOURCE, useAuthSession } from '../identity';
import { ORGANIZATION_CHANGED_EVENT, dispatchWindowEvent } from '../platform/events';
import { I18N_NAMESPACES, UiLanguageSync, currentUiLanguage, i18n, loadUiLanguage, setUiLanguage } from '../platform/i18n';
import { renderRoutesAt, setUpPageWorld, signIn } from '../testing/pageWorld';
import { UNLOADABLE_UI_LANGUAGES } from '../testing/unloadableUiLanguages';
import { showLanguageLoadFailure } from './AppRoot';
import { AppRoutes } from './AppRoutes';

vi.mock('../platform/i18n/texts', async (importOriginal) =>
  (await import('../testing/unloadableUiLanguages')).withUnloadableLanguages(await importOriginal<typeof import('../platform/i18n/texts')>()),
);

const world = setUpPageWorld();

afterEach(async () => {
  await setUiLanguage('en');
});

/** Reads the session, as the application's root does. */
function SessionReader() {
  useAuthSession();
  return null;
}

/** The application's routes at the address, with the language choice at the root as the app mounts it. */
function renderSync(address = '/chat/new') {
  renderRoutesAt(
    address,
    <>
      <SessionReader />
      <UiLanguageSync source={UI_LANGUAGE_SOURCE} onLanguageLoadFailed={showLanguageLoadFailure} />
      <AppRoutes />
    </>,
  );
}

const savedLocales = () => world.server.auth.userUpdates.map((update) => update.fields.locale);

describe('the language of the signed-in account', () => {
  it("is the account's own, whatever the organization's default, and nothing is saved", async () => {
    signIn(world, { user: { locale: 'it' }, organizations: [{ name: 'Acme', defaultLocale: 'es' }], active: 0 });
    renderSync();
    await waitFor(() => expect(currentUiLanguage()).toBe('it'));
    expect(document.documentElement.lang).toBe('it');
    expect(await screen.findByRole('region', { name: 'Notifiche' })).toBeInTheDocument();
    expect(savedLocales()).toEqual([]);
  });

  it("is the organization's default for an account that never chose one, and is saved once", async () => {
    vi.spyOn(navigator, 'languages', 'get').mockReturnValue(['pt-BR']);
    const { user } = signIn(world, { organizations: [{ name: 'Acme', defaultLocale: 'es' }], active: 0 });
    renderSync();
    await waitFor(() => expect(currentUiLanguage()).toBe('es'));
    await waitFor(() => expect(savedLocales()).toEqual(['es']));
    expect(user.locale).toBe('es');
  });

  it("is the browser's without an organization default, and is saved", async () => {
    vi.spyOn(navigator, 'languages', 'get').mockReturnValue(['pt-BR']);
    signIn(world, { organizations: [{ name: 'Acme' }], active: 0 });
    renderSync();
    await waitFor(() => expect(currentUiLanguage()).toBe('pt'));
    await waitFor(() => expect(savedLocales()).toEqual(['pt']));
  });

  it("follows a new organization default after the organization changes, for an account whose language is unsupported", async () => {
    const { organizations } = signIn(world, { user: { locale: 'fr' }, organizations: [{ name: 'Acme', defaultLocale: 'es' }], active: 0 });
    renderSync();
    await waitFor(() => expect(currentUiLanguage()).toBe('es'));
    organizations[0]!.defaultLocale = 'it';
    act(() => dispatchWindowEvent(ORGANIZATION_CHANGED_EVENT));
    await waitFor(() => expect(currentUiLanguage()).toBe('it'));
    expect(savedLocales()).toEqual([]);
  });

  it('is the browser language when nobody is signed in', async () => {
    vi.spyOn(navigator, 'languages', 'get').mockReturnValue(['es-MX']);
    renderSync('/login');
    await waitFor(() => expect(currentUiLanguage()).toBe('es'));
    expect(world.server.requestsTo('/auth/organization/get-full-organization')).toEqual([]);
  });

  it("loads the account's language before showing it, and keeps the current one with a notice when it cannot", async () => {
    I18N_NAMESPACES.forEach((namespace) => i18n.removeResourceBundle('it', namespace));
    UNLOADABLE_UI_LANGUAGES.add('it');
    const consoleError = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    try {
      signIn(world, { user: { locale: 'it' }, organizations: [{ name: 'Acme', defaultLocale: 'es' }], active: 0 });
      renderSync();
      expect(await screen.findByText('The texts for Italiano could not be loaded')).toBeInTheDocument();
      expect(screen.getByText(/The interface stays in its current language/)).toBeInTheDocument();
      expect(currentUiLanguage()).toBe('en');
      expect(document.documentElement.lang).toBe('en');
      expect(screen.getByRole('region', { name: 'Notifications' })).toBeInTheDocument();
      expect(consoleError).toHaveBeenCalled();
    } finally {
      UNLOADABLE_UI_LANGUAGES.delete('it');
      await loadUiLanguage('it');
    }
  });
});
