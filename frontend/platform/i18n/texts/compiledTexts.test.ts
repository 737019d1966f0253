// The compiled texts against the ICU formatter the tables were always formatted with: every key of
// every language gives the same string for a table of placeholder and plural cases.
import { IntlMessageFormat } from 'intl-messageformat';
import { texts as compiledEn } from 'virtual:ui-texts/en';
import { texts as compiledEs } from 'virtual:ui-texts/es';
import { texts as compiledIt } from 'virtual:ui-texts/it';
import { texts as compiledPt } from 'virtual:ui-texts/pt';
import { describe, expect, it } from 'vitest';
import { compiledText } from '../../../testing/compiledText';
import { argumentNames, leaves } from '../../../testing/textTables';
import { compileMessage } from '../../../tools/uiTextsPlugin';
import { compiledTextFormat, type CompiledTextTree } from '../compiledTexts';
import { SUPPORTED_LANGUAGES, type UiLanguage } from '../languages';
import { LANGUAGE_LOCALES } from '../locales';
import { en } from './en';
import { es } from './es';
import { I18N_NAMESPACES } from './index';
import { it as italian } from './it';
import { pt } from './pt';
import type { TextTree } from './translation';

const SOURCES: Readonly<Record<UiLanguage, Readonly<Record<string, TextTree>>>> = { en, es, pt, it: italian };
const COMPILED: Readonly<Record<UiLanguage, Readonly<Record<string, CompiledTextTree>>>> = {
  en: compiledEn,
  es: compiledEs,
  pt: compiledPt,
  it: compiledIt,
};

/** As the tables were formatted before: the ICU formatter, and the text as it stands when a value is missing. */
function formatAtRunTime(source: string, locale: string, values: Record<string, unknown>): unknown {
  try {
    return new IntlMessageFormat(source, locale, undefined, { ignoreTag: true }).format(values);
  } catch {
    return source;
  }
}

const format = compiledTextFormat((language) => LANGUAGE_LOCALES[language as UiLanguage]);

// Each case gives every argument of a message the same value.
const VALUE_CASES: { name: string; value?: unknown }[] = [
  { name: 'zero, for "=0" cases and the plural category of zero', value: 0 },
  { name: 'one, for "=1" cases and "one"', value: 1 },
  { name: 'two', value: 2 },
  { name: 'a few (Slavic-like "few" does not apply; "other" in these languages)', value: 5 },
  { name: 'twenty-one', value: 21 },
  { name: 'a thousand and more, in the locale’s grouping', value: 1234567 },
  { name: 'a fraction, which Portuguese counts as "one"', value: 1.5 },
  { name: 'a negative number', value: -1 },
  { name: 'a number given as text', value: '3' },
  { name: 'text with markup, inserted as it is', value: '<b>R&D</b> {x}' },
  { name: 'an empty text', value: '' },
  { name: 'no values: the message as it stands' },
];

describe('compiled texts', () => {
  describe.each(SUPPORTED_LANGUAGES)('in %s', (language) => {
    it.each(VALUE_CASES)('give the runtime formatter’s string for every key: $name', ({ name, value }) => {
      for (const namespace of I18N_NAMESPACES) {
        const compiled = new Map(leaves(COMPILED[language][namespace] ?? {}));
        const sources = leaves<string>(SOURCES[language][namespace] ?? {});
        expect(compiled.size, `${language}:${namespace}`).toBe(sources.length);
        for (const [path, source] of sources) {
          const values = name.startsWith('no values') ? {} : Object.fromEntries(argumentNames(source, 'en').map((argument) => [argument, value]));
          const expected = formatAtRunTime(source, LANGUAGE_LOCALES[language], values);
          expect(format.parse(compiled.get(path), values, language), `${language}:${namespace}.${path}`).toBe(expected);
        }
      }
    });
  });

  it('are plain strings where a message has no argument, with ICU quoting resolved', () => {
    expect(compileMessage("It''s '{'done'}' now")).toBe(JSON.stringify("It's {done} now"));
    expect(compileMessage("dell'{max}'")).toBe(JSON.stringify('dell{max}'));
    expect(compiledEn.common).toBeTypeOf('object');
  });

  const plurals: { name: string; source: string; locale: string; values: Record<string, unknown> }[] = [
    { name: 'an exact case before the category', source: '{n, plural, =1 {just one} one {# item} other {# items}}', locale: 'en-US', values: { n: 1 } },
    { name: 'an offset', source: '{n, plural, offset:1 =0 {nobody} =1 {you} other {you and # others}}', locale: 'en-US', values: { n: 4 } },
    { name: 'an ordinal', source: '{n, selectordinal, one {#st} two {#nd} few {#rd} other {#th}}', locale: 'en-US', values: { n: 23 } },
    { name: 'a select inside a plural, where "#" shows nothing', source: '{n, plural, other {{k, select, a {A#} other {B#}}}}', locale: 'en-US', values: { n: 2, k: 'a' } },
    { name: 'nested plurals, "#" of the inner one', source: '{a, plural, other {# {b, plural, one {# one} other {# many}}}}', locale: 'it-IT', values: { a: 2000, b: 1 } },
    { name: 'a number argument', source: 'Shown {shown, number} of {total, number}', locale: 'es', values: { shown: 12345, total: 1234567.5 } },
  ];
  it.each(plurals)('format forms the tables may use like the runtime formatter: $name', ({ source, locale, values }) => {
    const compiled = compiledText(source);
    expect(typeof compiled === 'function' && compiled(values, locale)).toBe(formatAtRunTime(source, locale, values));
  });

  it.each([
    { name: 'a message that is not valid ICU', source: 'Hello {name' },
    { name: 'a plural without "other"', source: '{n, plural, one {# item}}' },
    { name: 'a date', source: 'On {day, date, short}' },
  ])('refuse at build time $name', ({ source }) => {
    expect(() => compileMessage(source, 'en.common.broken')).toThrow(/en\.common\.broken/);
  });
});
