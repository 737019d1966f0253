// The interface texts reach the page compiled: the build turns each ICU message of the tables into
// a plain string (a message without arguments) or a function of its values (tools/uiTextsPlugin.ts),
// so the page carries no message parser. This module holds what those functions call, and the
// i18next format module that calls them. The rules are those of ICU MessageFormat as the tables
// were formatted before: a simple argument shows as its text, a number argument in the locale's
// number format, a plural picks its "=n" case first, then the locale's plural category, then
// "other", and "#" shows the plural's value in the locale's number format.

/** The values a translate call passes. */
export type TextValues = Readonly<Record<string, unknown>>;

/** A compiled message with arguments; `source` is its ICU text, shown when a value is missing. */
export interface CompiledText {
  (values: TextValues, locale: string): string;
  readonly source: string;
}

/** A namespace of compiled texts. */
export interface CompiledTextTree {
  readonly [key: string]: string | CompiledText | CompiledTextTree;
}

/** A message's argument has no value in the call. */
export class MissingTextValue extends Error {
  constructor(name: string) {
    super(`The text argument "${name}" has no value`);
    this.name = 'MissingTextValue';
  }
}

/** Wraps a compiled message function with its source text. */
export function message(source: string, format: (values: TextValues, locale: string) => string): CompiledText {
  return Object.assign(format, { source });
}

function valueOf(values: TextValues, name: string): unknown {
  if (!(name in values)) throw new MissingTextValue(name);
  return values[name];
}

/** A simple argument: strings and numbers as their text; texts take no other values. */
export function argument(values: TextValues, name: string): string {
  const value = valueOf(values, name);
  if (typeof value === 'string') return value;
  if (typeof value === 'number' || typeof value === 'bigint' || typeof value === 'boolean') return String(value);
  return '';
}

const numberFormats = new Map<string, Intl.NumberFormat>();
const pluralRules = new Map<string, Intl.PluralRules>();

function numberFormat(locale: string): Intl.NumberFormat {
  let format = numberFormats.get(locale);
  if (!format) {
    format = new Intl.NumberFormat(locale);
    numberFormats.set(locale, format);
  }
  return format;
}

/** A value in the locale's number format (a "number" argument, or "#" inside a plural). */
export function formatNumber(locale: string, value: unknown): string {
  return numberFormat(locale).format(value as number);
}

/** A "number" argument. */
export function numberArgument(values: TextValues, name: string, locale: string): string {
  return formatNumber(locale, valueOf(values, name));
}

type PluralCases = Readonly<Record<string, ((value: number) => string) | undefined>>;

/** A plural (or, with `ordinal`, a selectordinal) argument; each case gets the value less the offset for "#". */
export function plural(values: TextValues, name: string, locale: string, offset: number, ordinal: boolean, cases: PluralCases): string {
  const value = valueOf(values, name) as number;
  let chosen = cases[`=${String(value)}`];
  if (!chosen) {
    const key = `${locale}:${ordinal ? 'ordinal' : 'cardinal'}`;
    let rules = pluralRules.get(key);
    if (!rules) {
      rules = new Intl.PluralRules(locale, { type: ordinal ? 'ordinal' : 'cardinal' });
      pluralRules.set(key, rules);
    }
    chosen = cases[rules.select(value - offset)] ?? cases.other;
  }
  // The build refuses a plural without an "other" case.
  return chosen ? chosen(value - offset) : '';
}

/** A select argument: the case named by the value, else "other". */
export function select(values: TextValues, name: string, cases: Readonly<Record<string, (() => string) | undefined>>): string {
  const value = valueOf(values, name);
  const chosen = cases[String(value)] ?? cases.other;
  return chosen ? chosen() : '';
}

/** The i18next options a translate call brings, with the values of a `replace` object on top. */
function callValues(options: Record<string, unknown> | undefined): TextValues {
  if (!options) return {};
  const replace = options.replace;
  return replace && typeof replace === 'object' ? { ...options, ...(replace as TextValues) } : options;
}

/**
 * The i18next format module of compiled texts: a function resource is called with the call's
 * values in the locale of the language; a string resource is shown as it stands. A message that
 * cannot be formatted (a value is missing) shows its ICU text.
 */
export function compiledTextFormat(localeOf: (language: string) => string) {
  return {
    type: 'i18nFormat' as const,
    init(): void {},
    parse(resource: unknown, options: Record<string, unknown> | undefined, language: string): unknown {
      if (typeof resource !== 'function') return resource;
      const text = resource as CompiledText;
      try {
        return text(callValues(options), localeOf(language));
      } catch {
        // A missing value (MissingTextValue) is the only failure a compiled message has.
        return text.source;
      }
    },
  };
}
