import { act, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { compiledText } from '../../testing/compiledText';
import type { UiLanguage } from './languages';
import type { TextNamespace } from './texts';

type Module = typeof import('./i18n') & typeof import('./useTexts') & typeof import('./useFormatters');
type Texts<Namespace extends TextNamespace> = import('./useTexts').Texts<Namespace>;

/** Texts that a test adds at run time are outside the typed tables. */
type LooseTranslate = (key: string, options?: Record<string, unknown>) => string;
const loose = (translate: unknown) => translate as LooseTranslate;

async function freshInstance(browserLanguages: string[]): Promise<Module> {
  vi.spyOn(navigator, 'languages', 'get').mockReturnValue(browserLanguages);
  vi.resetModules();
  // The text instance and its hooks, from one fresh set of modules.
  const instance = await import('./i18n');
  // With the English namespaces that the page's modules bring along (tools/uiTextsPlugin.ts).
  const { texts: english } = await import('virtual:ui-texts/en');
  for (const [namespace, texts] of Object.entries(english)) instance.addCompiledTexts('en', namespace, texts);
  return { ...instance, ...(await import('./useTexts')), ...(await import('./useFormatters')) };
}

beforeEach(() => {
  document.documentElement.lang = 'en';
});
afterEach(() => {
  vi.doUnmock('./texts');
  document.documentElement.lang = 'en';
});

describe('the text instance', () => {
  it('starts synchronously in English, then in the browser language once its texts are loaded', async () => {
    const { i18n, currentUiLanguage, startInBrowserLanguage } = await freshInstance(['fr-CA', 'it-IT']);
    expect(i18n.isInitialized).toBe(true);
    expect(currentUiLanguage()).toBe('en');
    expect(i18n.hasResourceBundle('it', 'projects')).toBe(false);
    await startInBrowserLanguage();
    expect(currentUiLanguage()).toBe('it');
    expect(document.documentElement.lang).toBe('it');
    expect(i18n.t('projects:access.levels.edit')).toBe('Modifica');
    // A loaded language's compiled messages format in its locale.
    expect(loose(i18n.t)('chat:activity.agentAction', { count: 12345 })).toBe('12.345 azioni dell’agente');
  });

  it('switches language once per change, keeps only the last of two quick calls, and updates the document', async () => {
    const { i18n, setUiLanguage } = await freshInstance(['en-US']);
    const changes: string[] = [];
    i18n.on('languageChanged', (language: string) => changes.push(language));
    await setUiLanguage('en');
    await Promise.all([setUiLanguage('es'), setUiLanguage('pt')]);
    await setUiLanguage('pt');
    // The earlier call's texts were still loading when the later one came: it never shows.
    expect(changes).toEqual(['pt']);
    expect(i18n.language).toBe('pt');
    expect(document.documentElement.lang).toBe('pt');
    await setUiLanguage('es');
    expect(changes).toEqual(['pt', 'es']);
  });

  it('shows a switch only once the texts are in, loading each language once for concurrent callers', async () => {
    let finishLoad: () => void = () => undefined;
    const loads: string[] = [];
    vi.doMock('./texts', async (importOriginal) => {
      const original = await importOriginal<typeof import('./texts')>();
      return {
        ...original,
        loadTextTables: async (language: UiLanguage) => {
          loads.push(language);
          await new Promise<void>((resolve) => (finishLoad = resolve));
          return original.loadTextTables(language);
        },
      };
    });
    const { i18n, setUiLanguage, loadUiLanguage } = await freshInstance(['en']);
    const switching = setUiLanguage('es');
    const preloading = loadUiLanguage('es');
    await Promise.resolve();
    expect(i18n.language).toBe('en');
    expect(document.documentElement.lang).toBe('en');
    finishLoad();
    await Promise.all([switching, preloading]);
    expect(loads).toEqual(['es']);
    expect(i18n.language).toBe('es');
    expect(i18n.t('projects:access.levels.edit')).toBe('Editar');
  });

  it('keeps the current language when the texts cannot be loaded, and loads them on a later try', async () => {
    let failing = true;
    vi.doMock('./texts', async (importOriginal) => {
      const original = await importOriginal<typeof import('./texts')>();
      return {
        ...original,
        loadTextTables: (language: UiLanguage) =>
          failing && language === 'it' ? Promise.reject(new TypeError('Failed to fetch dynamically imported module')) : original.loadTextTables(language),
      };
    });
    const { i18n, setUiLanguage, UiLanguageLoadError } = await freshInstance(['en']);
    await setUiLanguage('pt');
    const failure = await setUiLanguage('it').catch((error: unknown) => error);
    expect(failure).toBeInstanceOf(UiLanguageLoadError);
    expect(failure).toMatchObject({ language: 'it', message: 'The interface texts of "it" could not be loaded' });
    expect(i18n.language).toBe('pt');
    expect(document.documentElement.lang).toBe('pt');
    expect(i18n.t('projects:access.levels.edit')).toBe('Editar');
    failing = false;
    await setUiLanguage('it');
    expect(i18n.t('projects:access.levels.edit')).toBe('Modifica');
  });

  it('starts in English when the browser language cannot be loaded', async () => {
    vi.doMock('./texts', async (importOriginal) => ({
      ...(await importOriginal<typeof import('./texts')>()),
      loadTextTables: () => Promise.reject(new TypeError('Failed to fetch dynamically imported module')),
    }));
    const consoleError = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const { currentUiLanguage, startInBrowserLanguage } = await freshInstance(['es-ES']);
    await startInBrowserLanguage();
    expect(currentUiLanguage()).toBe('en');
    expect(document.documentElement.lang).toBe('en');
    expect(consoleError).toHaveBeenCalledTimes(1);
  });

  it('starts in English when the browser language takes too long, and switches once its texts arrive', async () => {
    let finishLoad: () => void = () => undefined;
    vi.doMock('./texts', async (importOriginal) => {
      const original = await importOriginal<typeof import('./texts')>();
      return {
        ...original,
        loadTextTables: async (language: UiLanguage) => {
          await new Promise<void>((resolve) => (finishLoad = resolve));
          return original.loadTextTables(language);
        },
      };
    });
    const { i18n, currentUiLanguage, startInBrowserLanguage } = await freshInstance(['es-ES']);
    await startInBrowserLanguage(10);
    expect(currentUiLanguage()).toBe('en');
    const switched = new Promise<void>((resolve) => i18n.on('languageChanged', () => resolve()));
    finishLoad();
    await switched;
    expect(currentUiLanguage()).toBe('es');
  });

  it('falls back to English for a text a language lacks, and shows the key path when English lacks it too', async () => {
    const { i18n, fixedTexts, setUiLanguage } = await freshInstance(['en']);
    await setUiLanguage('es');
    i18n.addResource('en', 'common', 'onlyInEnglish', 'Only in English');
    expect(loose(fixedTexts('common'))('onlyInEnglish')).toBe('Only in English');
    expect(loose(fixedTexts('sidebar'))('missing.everywhere')).toBe('missing.everywhere');
  });

  it('shows a message whose placeholder has no value as it stands', async () => {
    const { addCompiledTexts, fixedTexts } = await freshInstance(['en']);
    addCompiledTexts('en', 'common', { greeting: compiledText('Hello {name}') });
    expect(loose(fixedTexts('common'))('greeting', { name: 'Ada' })).toBe('Hello Ada');
    expect(loose(fixedTexts('common'))('greeting')).toBe('Hello {name}');
  });

  it('knows the keys of the tables when the client is compiled', async () => {
    const { fixedTexts } = await freshInstance(['en']);
    const checkedByTheCompiler = (projects: Texts<'projects'>['t']) => [
      // @ts-expect-error a key that no table has
      fixedTexts('common')('organizationSwitch.switchd'),
      // @ts-expect-error a key of another namespace without its prefix
      fixedTexts('common')('projectRoles.permissions.fileUpload'),
      // @ts-expect-error a namespace prefix that names no namespace
      projects('member:projectRoles.permissions.fileUpload'),
      projects('members:projectRoles.permissions.fileUpload'),
    ];
    expect(checkedByTheCompiler).toBeTypeOf('function');
  });

  it('binds fixed translate functions to a language or to the current one', async () => {
    const { fixedTexts, setUiLanguage, loadUiLanguage } = await freshInstance(['en']);
    await loadUiLanguage('it');
    const current = fixedTexts('members');
    const italian = fixedTexts('members', 'it');
    await setUiLanguage('pt');
    expect(current('projectRoles.permissions.fileUpload')).toBe('Enviar arquivos');
    expect(italian('projectRoles.permissions.fileUpload')).toBe('Caricare file');
  });

  it('selects plural forms, exact ones first, and inserts values without escaping', async () => {
    const { addCompiledTexts, fixedTexts } = await freshInstance(['en']);
    addCompiledTexts('en', 'common', {
      members: compiledText('{count, plural, =0 {No members} one {# member} other {# members}}'),
      switched: compiledText('Switched to {name}'),
    });
    const t = loose(fixedTexts('common'));
    expect([t('members', { count: 0 }), t('members', { count: 1 }), t('members', { count: 1234 })]).toEqual([
      'No members',
      '1 member',
      '1,234 members',
    ]);
    expect(t('switched', { name: '<b>R&D</b>' })).toBe('Switched to <b>R&D</b>');
  });

  it('renders components again when the language changes', async () => {
    const { useTexts, useUiLanguage, useFormatters, setUiLanguage } = await freshInstance(['en']);
    function Level() {
      const { t } = useTexts('projects');
      const language = useUiLanguage();
      const format = useFormatters();
      return (
        <p>
          {language}: {t('access.levels.admin')} / {t('members:projectRoles.permissions.appEdit')} / {format.number(1234)}
        </p>
      );
    }
    render(<Level />);
    expect(screen.getByText('en: Admin / Edit apps / 1,234')).toBeInTheDocument();
    await act(async () => {
      await setUiLanguage('es');
    });
    expect(screen.getByText('es: Administrar / Editar apps / 1.234')).toBeInTheDocument();
  });
});
