// The General settings page against the fake server: the profile, the account's interface language
// (saved first, shown only once saved, one change at a time) and the format preview.
import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { UiLanguageSync, currentUiLanguage, setUiLanguage, type UiLanguage } from '../../platform/i18n';
import { apiError } from '../../testing/fakeWorkspaceServer';
import { renderPageAt, setUpPageWorld, signIn, type SignInOptions } from '../../testing/pageWorld';
import { UNLOADABLE_UI_LANGUAGES } from '../../testing/unloadableUiLanguages';
import { UI_LANGUAGE_SOURCE } from '../auth/uiLanguageSource';
import { SessionGate } from '../gates/SessionGate';
import { FormatPreview } from './FormatPreview';
import { PersonalSettingsPage } from './PersonalSettingsPage';

// The texts of a language can be made to fail to load.
vi.mock('../../platform/i18n/texts', async (importOriginal) =>
  (await import('../../testing/unloadableUiLanguages')).withUnloadableLanguages(await importOriginal<typeof import('../../platform/i18n/texts')>()),
);

const world = setUpPageWorld();

afterEach(async () => {
  UNLOADABLE_UI_LANGUAGES.clear();
  await setUiLanguage('en');
});

/** A user who chose English, signed in to Acme, on the General page. */
async function openGeneralPage(user: SignInOptions['user'] = {}, withLanguageSync = false) {
  const signedIn = signIn(world, { user: { locale: 'en', ...user }, organizations: [{ name: 'Acme' }], active: 0 });
  const failedLoads: UiLanguage[] = [];
  renderPageAt(
    <>
      {withLanguageSync ? <UiLanguageSync source={UI_LANGUAGE_SOURCE} onLanguageLoadFailed={(language) => failedLoads.push(language)} /> : null}
      <SessionGate>
        <PersonalSettingsPage />
      </SessionGate>
    </>,
    '/settings',
  );
  await screen.findByRole('heading', { level: 1, name: 'General' });
  return { ...signedIn, failedLoads };
}

const languageSelect = () => screen.getByRole('combobox', { name: /^(Interface language|Idioma de la interfaz)$/ });

function chooseLanguage(name: string): void {
  fireEvent.click(languageSelect());
  fireEvent.click(screen.getByRole('option', { name }));
}

const savedLocales = () => world.server.requestsTo('/auth/update-user').map((request) => (JSON.parse(request.body) as { locale?: unknown }).locale);

describe('the profile', () => {
  it.each([
    { name: 'Ada Lovelace', shown: 'Ada Lovelace' },
    { name: '', shown: 'User' },
    { name: '  ', shown: 'User' },
  ])('shows the name "$name" as $shown, with the e-mail address', async ({ name, shown }) => {
    await openGeneralPage({ name, email: 'ada@example.com' });
    expect(screen.getByRole('heading', { level: 1, name: 'General' })).toBeInTheDocument();
    expect(screen.getByText('Personal preferences that apply across organizations.')).toBeInTheDocument();
    const profile = screen.getByRole('region', { name: 'Profile' });
    expect(within(profile).getByText('Name').nextElementSibling).toHaveTextContent(shown);
    expect(within(profile).getByText('Email').nextElementSibling).toHaveTextContent('ada@example.com');
    const cards = within(screen.getByRole('main')).getAllByRole('region');
    expect(cards.map((card) => card.querySelector('h2')?.textContent)).toEqual(['Profile', 'Statistics', 'Language', 'Formats']);
  });
});

describe('the interface language', () => {
  it('sends nothing for the language in use', async () => {
    await openGeneralPage();
    expect(languageSelect()).toHaveTextContent('English');
    fireEvent.click(languageSelect());
    expect(screen.getAllByRole('option').map((option) => option.textContent)).toEqual(['English', 'Español', 'Português', 'Italiano']);
    fireEvent.click(screen.getByRole('option', { name: 'English' }));
    await act(() => new Promise((resolve) => setTimeout(resolve, 100)));
    expect(savedLocales()).toEqual([]);
    expect(languageSelect()).toBeEnabled();
  });

  it('is saved to the account first, and then the interface, its formats and the document switch to it', async () => {
    const { user } = await openGeneralPage();
    chooseLanguage('Español');
    await waitFor(() => expect(document.documentElement.lang).toBe('es'));
    expect(savedLocales()).toEqual(['es']);
    expect(user.locale).toBe('es');
    expect(languageSelect()).toHaveTextContent('Español');
    expect(screen.getByRole('region', { name: 'Formatos' })).toHaveTextContent('Importe en CLP');
    expect(screen.queryByRole('alert')).toBeNull();
  });

  it('takes one change at a time: the select is closed to a second one while the first is saved', async () => {
    await openGeneralPage();
    const held = world.server.holdNext('POST', '/auth/update-user');
    chooseLanguage('Español');
    await held.arrived;
    expect(languageSelect()).toBeDisabled();
    fireEvent.click(languageSelect());
    expect(screen.queryByRole('option', { name: 'Italiano' })).toBeNull();
    expect(currentUiLanguage()).toBe('en');

    held.release();
    await waitFor(() => expect(currentUiLanguage()).toBe('es'));
    await waitFor(() => expect(languageSelect()).toBeEnabled());
    expect(savedLocales()).toEqual(['es']);
  });

  it.each([
    { name: 'refused by the server', answer: () => apiError(400, 'INVALID_LOCALE', 'That language is not supported') },
    { name: 'left without an answer', answer: () => Response.error() },
  ])('keeps the language in use when the change is $name, and says so', async ({ answer }) => {
    const { user } = await openGeneralPage();
    world.server.refuseNext('POST', '/auth/update-user', answer);
    chooseLanguage('Italiano');
    expect(await screen.findByRole('alert')).toHaveTextContent('The language could not be changed. Your previous language is still active.');
    expect(currentUiLanguage()).toBe('en');
    expect(document.documentElement.lang).toBe('en');
    expect(user.locale).toBe('en');
    await waitFor(() => expect(languageSelect()).toBeEnabled());
    expect(languageSelect()).toHaveTextContent('English');

    // The next change that succeeds clears the line.
    chooseLanguage('Italiano');
    await waitFor(() => expect(currentUiLanguage()).toBe('it'));
    expect(screen.queryByRole('alert')).toBeNull();
  });

  it('keeps the language, with the notice of the language sync, when the saved language cannot be loaded', async () => {
    UNLOADABLE_UI_LANGUAGES.add('pt');
    // The language sync also writes the failure to the console.
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const { user, failedLoads } = await openGeneralPage({}, true);
    chooseLanguage('Português');
    await waitFor(() => expect(failedLoads).toEqual(['pt']));
    expect(user.locale).toBe('pt');
    expect(currentUiLanguage()).toBe('en');
    await waitFor(() => expect(languageSelect()).toBeEnabled());
    expect(screen.queryByRole('alert')).toBeNull();
    expect(failedLoads).toEqual(['pt']);
  });
});

describe('the format preview', () => {
  const LABELS = {
    en: ['Date', 'Number', 'Amount in CLP', 'Amount in COP', 'Amount in BRL', 'Amount in USD', 'Amount in MXN'],
    es: ['Fecha', 'Número', 'Importe en CLP', 'Importe en COP', 'Importe en BRL', 'Importe en USD', 'Importe en MXN'],
    pt: ['Data', 'Número', 'Valor em CLP', 'Valor em COP', 'Valor em BRL', 'Valor em USD', 'Valor em MXN'],
    it: ['Data', 'Numero', 'Importo in CLP', 'Importo in COP', 'Importo in BRL', 'Importo in USD', 'Importo in MXN'],
  };
  it.each([
    { language: 'en', values: ['09/05/2026', '1,234,567.89', 'CLP 1,500,000', 'COP 1,500,000.50', 'R$1,234.50', 'USD 100.00', 'MXN 100.00'] },
    { language: 'es', values: ['5/9/2026', '1.234.567,89', '1.500.000 CLP', '1.500.000,50 COP', '1.234,50 BRL', '100,00 USD', '100,00 MXN'] },
    { language: 'pt', values: ['05/09/2026', '1.234.567,89', 'CLP 1.500.000', 'COP 1.500.000,50', 'R$ 1.234,50', 'USD 100,00', 'MXN 100,00'] },
    { language: 'it', values: ['05/09/2026', '1.234.567,89', '1.500.000 CLP', '1.500.000,50 COP', '1234,50 BRL', '100,00 USD', '100,00 MXN'] },
  ] as const)('writes the samples in $language', async ({ language, values }) => {
    await setUiLanguage(language);
    const { container } = render(<FormatPreview />);
    const text = (selector: string) => [...container.querySelectorAll(selector)].map((cell) => cell.textContent.replace(/\u00a0/g, ' '));
    expect(text('dt')).toEqual(LABELS[language]);
    expect(text('dd')).toEqual(values);
  });
});
