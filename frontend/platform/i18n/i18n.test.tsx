import { act, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { TextNamespace } from './texts';

type Module = typeof import('./index');
type Texts<Namespace extends TextNamespace> = import('./useTexts').Texts<Namespace>;

/** Texts that a test adds at run time are outside the typed tables. */
type LooseTranslate = (key: string, options?: Record<string, unknown>) => string;
const loose = (translate: unknown) => translate as LooseTranslate;

async function freshInstance(browserLanguages: string[]): Promise<Module> {
  vi.spyOn(navigator, 'languages', 'get').mockReturnValue(browserLanguages);
  vi.resetModules();
  return import('./index');
}

beforeEach(() => {
  document.documentElement.lang = 'en';
});
afterEach(() => {
  document.documentElement.lang = 'en';
});

describe('the text instance', () => {
  it('starts synchronously in the browser language, with the document language set', async () => {
    const { i18n, currentUiLanguage } = await freshInstance(['fr-CA', 'it-IT']);
    expect(i18n.isInitialized).toBe(true);
    expect(currentUiLanguage()).toBe('it');
    expect(document.documentElement.lang).toBe('it');
    expect(i18n.t('projects:access.levels.edit')).toBe('Modifica');
  });

  it('switches language once per change, follows the last of two quick calls, and updates the document', async () => {
    const { i18n, setUiLanguage } = await freshInstance(['en-US']);
    const changes: string[] = [];
    i18n.on('languageChanged', (language: string) => changes.push(language));
    await setUiLanguage('en');
    await Promise.all([setUiLanguage('es'), setUiLanguage('pt')]);
    expect(changes).toEqual(['es', 'pt']);
    expect(i18n.language).toBe('pt');
    expect(document.documentElement.lang).toBe('pt');
  });

  it('falls back to English for a text a language lacks, and shows the key path when English lacks it too', async () => {
    const { i18n, fixedTexts } = await freshInstance(['es']);
    i18n.addResource('en', 'common', 'onlyInEnglish', 'Only in English');
    expect(loose(fixedTexts('common'))('onlyInEnglish')).toBe('Only in English');
    expect(loose(fixedTexts('sidebar'))('missing.everywhere')).toBe('missing.everywhere');
  });

  it('shows a message that is not valid ICU as it stands', async () => {
    const { i18n, fixedTexts } = await freshInstance(['en']);
    i18n.addResource('en', 'common', 'broken', 'Hello {name');
    expect(loose(fixedTexts('common'))('broken', { name: 'Ada' })).toBe('Hello {name');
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
    const { fixedTexts, setUiLanguage } = await freshInstance(['en']);
    const current = fixedTexts('members');
    const italian = fixedTexts('members', 'it');
    await setUiLanguage('pt');
    expect(current('projectRoles.permissions.fileUpload')).toBe('Enviar arquivos');
    expect(italian('projectRoles.permissions.fileUpload')).toBe('Caricare file');
  });

  it('selects plural forms, exact ones first, and inserts values without escaping', async () => {
    const { i18n, fixedTexts } = await freshInstance(['en']);
    i18n.addResource('en', 'common', 'members', '{count, plural, =0 {No members} one {# member} other {# members}}');
    i18n.addResource('en', 'common', 'switched', 'Switched to {name}');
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
