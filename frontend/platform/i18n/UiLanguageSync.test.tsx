import { act, render } from '@testing-library/react';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { UNLOADABLE_UI_LANGUAGES } from '../../testing/unloadableUiLanguages';
import { i18n, loadUiLanguage, setUiLanguage } from './i18n';
import { SUPPORTED_LANGUAGES, type UiLanguage } from './languages';
import { I18N_NAMESPACES } from './texts';
import { UiLanguageSync, type LocaleSaveOutcome, type UiLanguageSessionSource, type UiLanguageSessionState } from './UiLanguageSync';

vi.mock('./texts', async (importOriginal) =>
  (await import('../../testing/unloadableUiLanguages')).withUnloadableLanguages(await importOriginal<typeof import('./texts')>()),
);

/** The session as an authentication client would report it, with a scripted save. */
class FakeSession implements UiLanguageSessionSource {
  state: UiLanguageSessionState;
  readonly saves: UiLanguage[] = [];
  answer: () => Promise<LocaleSaveOutcome> = () => Promise.resolve('saved');
  private readonly listeners = new Set<() => void>();

  constructor(state: Partial<UiLanguageSessionState> = {}) {
    this.state = {
      sessionLoading: false,
      user: null,
      organizationLoading: false,
      organizationDefaultLocale: null,
      organizationActive: true,
      ...state,
    };
  }

  subscribe = (listener: () => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  getSnapshot = () => this.state;

  saveUserLocale = async (locale: UiLanguage) => {
    this.saves.push(locale);
    const outcome = await this.answer();
    // A saved locale comes back with the session, as the authentication client reports it.
    if (outcome === 'saved' && this.state.user) this.update({ user: { ...this.state.user, locale } });
    return outcome;
  };

  update(change: Partial<UiLanguageSessionState>): void {
    act(() => {
      this.state = { ...this.state, ...change };
      this.listeners.forEach((listener) => {
        listener();
      });
    });
  }
}

function browserPrefers(...languages: string[]) {
  vi.spyOn(navigator, 'languages', 'get').mockReturnValue(languages);
}

async function settle() {
  await act(async () => {
    await new Promise((resolve) => setTimeout(resolve, 0));
  });
}

// Each case below reads the language that was chosen, not how its texts arrive.
beforeAll(async () => {
  await Promise.all(SUPPORTED_LANGUAGES.map(loadUiLanguage));
});
beforeEach(async () => {
  browserPrefers('pt-BR');
  await setUiLanguage('en');
});
afterEach(async () => {
  await setUiLanguage('en');
});

describe('UiLanguageSync', () => {
  it('keeps a chosen language whatever the organization default, and saves nothing', async () => {
    const session = new FakeSession({ user: { id: 'u1', locale: 'it' }, organizationDefaultLocale: 'es' });
    render(<UiLanguageSync source={session} />);
    await settle();
    expect([i18n.language, document.documentElement.lang, session.saves]).toEqual(['it', 'it', []]);
  });

  it('gives a user who never chose the organization default, on screen and saved once', async () => {
    const session = new FakeSession({ user: { id: 'u1', locale: null }, organizationDefaultLocale: 'es' });
    render(<UiLanguageSync source={session} />);
    await settle();
    expect(i18n.language).toBe('es');
    expect(session.saves).toEqual(['es']);
    expect(session.state.user?.locale).toBe('es');
  });

  it('gives a user who never chose the browser language without an organization default, and saves it', async () => {
    const session = new FakeSession({ user: { id: 'u1', locale: null } });
    render(<UiLanguageSync source={session} />);
    await settle();
    expect([i18n.language, session.saves]).toEqual(['pt', ['pt']]);
  });

  it('saves a never-chosen language only once an organization is active, so its default can count', async () => {
    const session = new FakeSession({ user: { id: 'u1', locale: null }, organizationActive: false });
    render(<UiLanguageSync source={session} />);
    await settle();
    expect([i18n.language, session.saves]).toEqual(['pt', []]);

    session.update({ organizationActive: true, organizationDefaultLocale: 'es' });
    await settle();
    expect([i18n.language, session.saves]).toEqual(['es', ['es']]);
  });

  it('shows an unsupported stored locale resolved and never overwrites it', async () => {
    const session = new FakeSession({ user: { id: 'u1', locale: 'fr' }, organizationDefaultLocale: 'it' });
    render(<UiLanguageSync source={session} />);
    await settle();
    expect([i18n.language, session.saves, session.state.user?.locale]).toEqual(['it', [], 'fr']);
  });

  it('waits while the session or the signed-in user\'s organization is loading', async () => {
    const session = new FakeSession({ sessionLoading: true });
    render(<UiLanguageSync source={session} />);
    await settle();
    session.update({ sessionLoading: false, user: { id: 'u1', locale: null }, organizationLoading: true });
    await settle();
    expect([i18n.language, session.saves]).toEqual(['en', []]);
    session.update({ organizationLoading: false, organizationDefaultLocale: 'es' });
    await settle();
    expect([i18n.language, session.saves]).toEqual(['es', ['es']]);
  });

  it('follows a new organization default for members without a language of their own only', async () => {
    const member = new FakeSession({ user: { id: 'u1', locale: null }, organizationDefaultLocale: 'es' });
    member.answer = () => Promise.resolve('refused');
    render(<UiLanguageSync source={member} />);
    await settle();
    member.update({ organizationDefaultLocale: 'it' });
    await settle();
    expect(i18n.language).toBe('it');

    const chooser = new FakeSession({ user: { id: 'u2', locale: 'pt' }, organizationDefaultLocale: 'es' });
    render(<UiLanguageSync source={chooser} />);
    await settle();
    chooser.update({ organizationDefaultLocale: 'it' });
    await settle();
    expect(i18n.language).toBe('pt');
  });

  it('returns to the browser language on sign-out, ignoring the organization default', async () => {
    const session = new FakeSession({ user: { id: 'u1', locale: 'it' }, organizationDefaultLocale: 'es' });
    render(<UiLanguageSync source={session} />);
    await settle();
    session.update({ user: null });
    await settle();
    expect(i18n.language).toBe('pt');
  });

  it('tries a refused save again on the next change of locale, and a save without an answer never again', async () => {
    const session = new FakeSession({ user: { id: 'u1', locale: null }, organizationDefaultLocale: 'es' });
    session.answer = () => Promise.resolve('refused');
    render(<UiLanguageSync source={session} />);
    await settle();
    expect(session.saves).toEqual(['es']);
    session.update({ organizationDefaultLocale: 'it' });
    await settle();
    expect(session.saves).toEqual(['es']);
    session.update({ user: { id: 'u1', locale: 'fr' } });
    session.update({ user: { id: 'u1', locale: null } });
    await settle();
    expect(session.saves).toEqual(['es', 'it']);

    const unanswered = new FakeSession({ user: { id: 'u2', locale: null } });
    unanswered.answer = () => Promise.reject(new TypeError('Failed to fetch'));
    render(<UiLanguageSync source={unanswered} />);
    await settle();
    unanswered.update({ user: { id: 'u2', locale: 'fr' } });
    unanswered.update({ user: { id: 'u2', locale: null } });
    await settle();
    expect(unanswered.saves).toEqual(['pt']);
  });

  it('saves once for each user who never chose, and forgets a refusal only while that user is signed in', async () => {
    const session = new FakeSession({ user: { id: 'u1', locale: null } });
    let refuseFirst: (outcome: LocaleSaveOutcome) => void = () => undefined;
    session.answer = () => new Promise((resolve) => (refuseFirst = resolve));
    render(<UiLanguageSync source={session} />);
    await settle();
    session.answer = () => Promise.resolve('refused');
    session.update({ user: { id: 'u2', locale: null } });
    await settle();
    refuseFirst('refused');
    await settle();
    session.update({ user: { id: 'u1', locale: null } });
    await settle();
    expect(session.saves).toEqual(['pt', 'pt']);
  });

  it('keeps the current language and tells the page when the chosen one cannot be loaded', async () => {
    await setUiLanguage('es');
    I18N_NAMESPACES.forEach((namespace) => i18n.removeResourceBundle('it', namespace));
    UNLOADABLE_UI_LANGUAGES.add('it');
    const consoleError = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const failures: UiLanguage[] = [];
    try {
      const session = new FakeSession({ user: { id: 'u1', locale: 'it' } });
      render(<UiLanguageSync source={session} onLanguageLoadFailed={(language) => failures.push(language)} />);
      await settle();
      expect([i18n.language, document.documentElement.lang, failures]).toEqual(['es', 'es', ['it']]);
      expect(consoleError).toHaveBeenCalledTimes(1);

      // Once the texts can be loaded, the next change of the account's language applies.
      UNLOADABLE_UI_LANGUAGES.delete('it');
      session.update({ user: { id: 'u1', locale: 'pt' } });
      session.update({ user: { id: 'u1', locale: 'it' } });
      await act(() => loadUiLanguage('it'));
      await settle();
      expect([i18n.language, failures]).toEqual(['it', ['it']]);
    } finally {
      UNLOADABLE_UI_LANGUAGES.delete('it');
      await loadUiLanguage('it');
    }
  });
});
