import { IntlMessageFormat } from 'intl-messageformat';
import { describe, expect, it } from 'vitest';
import { SUPPORTED_LANGUAGES } from '../languages';
import { LANGUAGE_LOCALES } from '../locales';
import { en } from './en';
import { es } from './es';
import { I18N_NAMESPACES } from './index';
import { it as italian } from './it';
import { pt } from './pt';
import type { TextTree } from './translation';

const I18N_RESOURCES = { en, es, pt, it: italian };

/** Every leaf of a namespace as [dot-joined key path, text]. */
function leaves(tree: TextTree, prefix = ''): [string, unknown][] {
  return Object.entries(tree).flatMap(([key, value]): [string, unknown][] =>
    typeof value === 'object' ? leaves(value, `${prefix}${key}.`) : [[`${prefix}${key}`, value]],
  );
}

/** The names of the arguments a message uses, plural and select arguments included, sorted. */
function argumentNames(message: string, locale: string): string[] {
  const names = new Set<string>();
  const walk = (node: unknown): void => {
    if (Array.isArray(node)) {
      node.forEach(walk);
      return;
    }
    if (typeof node !== 'object' || node === null) return;
    const element = node as { value?: unknown; options?: Record<string, { value: unknown }>; children?: unknown };
    // Literals (type 0) and the plural "#" (type 7) carry no argument name.
    const type = (node as { type: number }).type;
    if (type !== 0 && type !== 7 && typeof element.value === 'string') names.add(element.value);
    if (element.options) Object.values(element.options).forEach((option) => walk(option.value));
    if (element.children) walk(element.children);
  };
  walk(new IntlMessageFormat(message, locale, undefined, { ignoreTag: true }).getAst());
  return [...names].sort();
}

describe('text tables', () => {
  it('hold the ten namespaces in every language', () => {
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
