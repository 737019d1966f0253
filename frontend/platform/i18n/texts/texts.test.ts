import { describe, expect, it } from 'vitest';
import { argumentNames, leaves } from '../../../testing/textTables';
import { SUPPORTED_LANGUAGES } from '../languages';
import { LANGUAGE_LOCALES } from '../locales';
import { en } from './en';
import { es } from './es';
import { I18N_NAMESPACES } from './index';
import { it as italian } from './it';
import { pt } from './pt';

const I18N_RESOURCES = { en, es, pt, it: italian };

describe('text tables', () => {
  it('hold the same namespaces in every language', () => {
    for (const language of SUPPORTED_LANGUAGES) {
      expect(Object.keys(I18N_RESOURCES[language]).sort()).toEqual([...I18N_NAMESPACES].sort());
    }
  });

  describe.each(I18N_NAMESPACES)('namespace %s', (namespace) => {
    const english = new Map(leaves(I18N_RESOURCES.en[namespace]));

    it.each(SUPPORTED_LANGUAGES.filter((language) => language !== 'en'))('has the key paths of English in %s', (language) => {
      const translated = leaves(I18N_RESOURCES[language][namespace]).map(([path]) => path);
      expect(translated.sort()).toEqual([...english.keys()].sort());
    });

    it.each(SUPPORTED_LANGUAGES)('has in %s only non-empty ICU messages with the arguments of English', (language) => {
      for (const [path, text] of leaves(I18N_RESOURCES[language][namespace])) {
        const where = `${language}:${namespace}.${path}`;
        expect(typeof text, where).toBe('string');
        expect((text as string).trim(), where).not.toBe('');
        const expected = argumentNames(english.get(path) as string, LANGUAGE_LOCALES.en);
        expect(argumentNames(text as string, LANGUAGE_LOCALES[language]), where).toEqual(expected);
      }
    });
  });

  it('are told apart from a translation that drops or adds an argument', () => {
    expect(argumentNames('Hay {grants, plural, one {# acceso} other {# accesos}} en {projects}', 'es')).toEqual(['grants', 'projects']);
    // A straight apostrophe before a brace quotes it, so the placeholder would be lost.
    expect(argumentNames("dell'{max}'", 'it')).toEqual([]);
  });
});
