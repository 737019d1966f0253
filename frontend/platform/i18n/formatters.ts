// Language-bound formatting of dates, times, numbers and money. Every formatter takes the value and
// an interface language and formats with that language's locale. Formatting never fails on an
// invalid date: such a value comes back as its own text (or null for timestamps).
import type { UiLanguage } from './languages';
import { LANGUAGE_LOCALES, TIMESTAMP_LOCALES } from './locales';

export const FALLBACK_TIME_ZONE = 'America/Bogota';

/** Fraction digits of money amounts by ISO 4217 code, where they differ from what platforms report. */
export const CURRENCY_MINOR_UNITS: Readonly<Record<string, number>> = {
  ...Object.fromEntries(
    ['BIF', 'CLP', 'DJF', 'GNF', 'ISK', 'JPY', 'KMF', 'KRW', 'PYG', 'RWF', 'UGX', 'UYI', 'VND', 'VUV', 'XAF', 'XOF', 'XPF'].map(
      (code) => [code, 0],
    ),
  ),
  ...Object.fromEntries(['BHD', 'IQD', 'JOD', 'KWD', 'LYD', 'OMR', 'TND'].map((code) => [code, 3])),
  ...Object.fromEntries(['CLF', 'UYW'].map((code) => [code, 4])),
  ...Object.fromEntries(
    [
      'ARS', 'AUD', 'BOB', 'BRL', 'CAD', 'CHF', 'CNY', 'COP', 'CRC', 'CUP', 'DOP', 'EUR', 'GBP', 'GTQ', 'HNL', 'MXN',
      'NIO', 'PAB', 'PEN', 'USD', 'UYU', 'VES',
    ].map((code) => [code, 2]),
  ),
};

/** Anything a date can be built from. */
export type DateInput = Date | string | number;

const dateFormats = new Map<string, Intl.DateTimeFormat>();
const numberFormats = new Map<string, Intl.NumberFormat>();

function dateFormat(locale: string, options: Intl.DateTimeFormatOptions): Intl.DateTimeFormat {
  const key = `${locale} ${JSON.stringify(options)}`;
  let format = dateFormats.get(key);
  if (!format) {
    format = new Intl.DateTimeFormat(locale, options);
    dateFormats.set(key, format);
  }
  return format;
}

function numberFormat(locale: string, options: Intl.NumberFormatOptions): Intl.NumberFormat {
  const key = `${locale} ${JSON.stringify(options)}`;
  let format = numberFormats.get(key);
  if (!format) {
    format = new Intl.NumberFormat(locale, options);
    numberFormats.set(key, format);
  }
  return format;
}

function toDate(value: DateInput): Date {
  return value instanceof Date ? value : new Date(value);
}

function isValidDate(date: Date): boolean {
  return !Number.isNaN(date.getTime());
}

/** Formats the value with the options, or answers the value's own text when it is no valid date. */
function formatValidDate(value: DateInput, locale: string, options: Intl.DateTimeFormatOptions): string {
  const date = toDate(value);
  return isValidDate(date) ? dateFormat(locale, options).format(date) : String(value);
}

function datePartOptions(language: UiLanguage): Intl.DateTimeFormatOptions {
  const digits = language === 'es' ? 'numeric' : '2-digit';
  return { day: digits, month: digits, year: 'numeric' };
}

const CALENDAR_DATE = /^\d{4}-\d{2}-\d{2}$/;

export interface TimeZoneOptions {
  timeZone?: string;
}

/**
 * The date: day and month numeric in Spanish and two-digit elsewhere, and the year. A text of the
 * exact form year-month-day is a calendar date: it is formatted in UTC whatever zone is given, so
 * that it never shows as the day before west of UTC.
 */
export function formatDate(value: Date | string, language: UiLanguage, options: TimeZoneOptions = {}): string {
  const locale = LANGUAGE_LOCALES[language];
  if (typeof value === 'string' && CALENDAR_DATE.test(value.trim())) {
    const date = new Date(`${value.trim()}T00:00:00Z`);
    return isValidDate(date) ? dateFormat(locale, { ...datePartOptions(language), timeZone: 'UTC' }).format(date) : value;
  }
  return formatValidDate(value, locale, { ...datePartOptions(language), timeZone: options.timeZone });
}

/** The date parts of `formatDate`, two-digit hour and minute, and the short zone name. */
export function formatDateTimeWithZone(value: DateInput, language: UiLanguage, options: TimeZoneOptions = {}): string {
  return formatValidDate(value, LANGUAGE_LOCALES[language], {
    ...datePartOptions(language),
    hour: '2-digit',
    minute: '2-digit',
    timeZoneName: 'short',
    timeZone: options.timeZone,
  });
}

export function formatTime(value: DateInput, language: UiLanguage): string {
  return formatValidDate(value, LANGUAGE_LOCALES[language], { hour: '2-digit', minute: '2-digit' });
}

export function formatMonthDay(value: DateInput, language: UiLanguage, options: { withYear?: boolean } = {}): string {
  return formatValidDate(value, LANGUAGE_LOCALES[language], {
    month: 'short',
    day: 'numeric',
    ...(options.withYear ? { year: 'numeric' } : {}),
  });
}

export function formatMediumDate(value: DateInput, language: UiLanguage): string {
  return formatValidDate(value, LANGUAGE_LOCALES[language], { year: 'numeric', month: 'short', day: 'numeric' });
}

export function formatLongDate(value: DateInput, language: UiLanguage): string {
  return formatValidDate(value, LANGUAGE_LOCALES[language], { day: 'numeric', month: 'long', year: 'numeric' });
}

export function formatShortMonthDayTime(value: DateInput, language: UiLanguage): string {
  return formatValidDate(value, LANGUAGE_LOCALES[language], { month: 'short', day: 'numeric', hour: '2-digit', minute: '2-digit' });
}

/** Month, day, hour and minute in the given zone. */
export function formatMonthDayTime(value: DateInput, language: UiLanguage, options: TimeZoneOptions = {}): string {
  return formatValidDate(value, LANGUAGE_LOCALES[language], {
    month: 'short',
    day: 'numeric',
    hour: 'numeric',
    minute: '2-digit',
    timeZone: options.timeZone,
  });
}

/** Weekday, month, day and time; the year only when it differs from the year of `now`. */
export function formatShortDateTime(value: DateInput, language: UiLanguage, options: { now?: Date } = {}): string {
  const date = toDate(value);
  if (!isValidDate(date)) return String(value);
  const now = options.now ?? new Date();
  return dateFormat(LANGUAGE_LOCALES[language], {
    weekday: 'short',
    month: 'short',
    day: '2-digit',
    ...(date.getFullYear() !== now.getFullYear() ? { year: 'numeric' } : {}),
    hour: '2-digit',
    minute: '2-digit',
  }).format(date);
}

export function formatFullDateTime(value: DateInput, language: UiLanguage): string {
  return formatValidDate(value, LANGUAGE_LOCALES[language], {
    weekday: 'long',
    month: 'long',
    day: 'numeric',
    year: 'numeric',
    hour: '2-digit',
    minute: '2-digit',
    second: '2-digit',
    timeZoneName: 'short',
  });
}

/** "dd/mm/yyyy hh:mm:ss" on a 24-hour clock, or null when the value is no valid date. */
export function formatTimestamp(value: DateInput, language: UiLanguage): string | null {
  const date = toDate(value);
  if (!isValidDate(date)) return null;
  const parts = dateFormat(TIMESTAMP_LOCALES[language], {
    year: 'numeric',
    month: '2-digit',
    day: '2-digit',
    hour: '2-digit',
    minute: '2-digit',
    second: '2-digit',
    hourCycle: 'h23',
  }).formatToParts(date);
  const part = (type: Intl.DateTimeFormatPartTypes, width: number) =>
    (parts.find((entry) => entry.type === type)?.value ?? '').padStart(width, '0');
  return `${part('day', 2)}/${part('month', 2)}/${part('year', 4)} ${part('hour', 2)}:${part('minute', 2)}:${part('second', 2)}`;
}

/** Month and year, in UTC unless another zone is given. */
export function formatMonthYear(value: DateInput, language: UiLanguage, options: TimeZoneOptions = {}): string {
  return formatValidDate(value, LANGUAGE_LOCALES[language], { month: 'long', year: 'numeric', timeZone: options.timeZone ?? 'UTC' });
}

/** Spanish numbers always group thousands, unless the caller chose a grouping. */
function withLanguageGrouping(language: UiLanguage, options: Intl.NumberFormatOptions): Intl.NumberFormatOptions {
  return language === 'es' && options.useGrouping === undefined ? { ...options, useGrouping: 'always' } : options;
}

export function formatNumber(value: number, language: UiLanguage, options: Intl.NumberFormatOptions = {}): string {
  return numberFormat(LANGUAGE_LOCALES[language], withLanguageGrouping(language, options)).format(value);
}

export function formatCompactNumber(value: number, language: UiLanguage): string {
  return formatNumber(value, language, { notation: 'compact', maximumFractionDigits: 1 });
}

const DECIMAL_TEXT = /^[+-]?(\d*)(?:\.(\d*))?(?:e([+-]?\d+))?$/i;
const CURRENCY_CODE = /^[A-Z]{3}$/;
// The most fraction digits the platform's number formatter accepts.
const MAX_FRACTION_DIGITS = 100;

/** The decimals a written amount carries; an exponent counts ("1.5e-3" carries four). */
function writtenDecimals(text: string): number {
  const match = DECIMAL_TEXT.exec(text);
  if (!match) return 0;
  return Math.max(0, (match[2] ?? '').length - Number(match[3] ?? 0));
}

function platformCurrencyDigits(code: string): number {
  try {
    return new Intl.NumberFormat('en', { style: 'currency', currency: code }).resolvedOptions().maximumFractionDigits ?? 2;
  } catch {
    return 2;
  }
}

function currencyDisplay(locale: string, code: string): 'code' | 'symbol' {
  const narrow = numberFormat(locale, { style: 'currency', currency: code, currencyDisplay: 'narrowSymbol' })
    .formatToParts(0)
    .find((part) => part.type === 'currency')?.value;
  // A bare "$" names a dozen currencies; the code says which one.
  return narrow === '$' ? 'code' : 'symbol';
}

/**
 * A money amount in the currency. The amount keeps every decimal it was written with (a text
 * amount is formatted from its text, so long decimals are not rounded through a float), and
 * never shows fewer than the currency's own fraction digits.
 */
export function formatMoney(amount: number | string, currency: string, language: UiLanguage): string {
  const code = currency.trim().toUpperCase();
  const amountText = typeof amount === 'string' ? amount.trim() : String(amount);
  const value = typeof amount === 'string' ? Number(amountText) : amount;
  if (!Number.isFinite(value) || amountText === '') return String(amount);
  if (!CURRENCY_CODE.test(code)) return `${formatNumber(value, language)} ${currency.trim()}`.trim();

  const currencyDigits = CURRENCY_MINOR_UNITS[code] ?? platformCurrencyDigits(code);
  const digits = Math.min(MAX_FRACTION_DIGITS, Math.max(currencyDigits, writtenDecimals(amountText)));
  const locale = LANGUAGE_LOCALES[language];
  const format = numberFormat(
    locale,
    withLanguageGrouping(language, {
      style: 'currency',
      currency: code,
      currencyDisplay: currencyDisplay(locale, code),
      minimumFractionDigits: digits,
      maximumFractionDigits: digits,
    }),
  );
  // The platform formats a decimal text exactly; only plain decimal texts are passed that way.
  if (typeof amount === 'string' && DECIMAL_TEXT.test(amountText)) {
    return format.format(amountText as Intl.StringNumericLiteral);
  }
  return format.format(value);
}

/** The browser's time-zone name when the platform knows it well enough to name its offset. */
export function browserTimeZone(): string {
  try {
    const zone = Intl.DateTimeFormat().resolvedOptions().timeZone;
    if (!zone) return FALLBACK_TIME_ZONE;
    const named = new Intl.DateTimeFormat('en', { timeZone: zone, timeZoneName: 'shortOffset' })
      .formatToParts(0)
      .some((part) => part.type === 'timeZoneName' && part.value !== '');
    return named ? zone : FALLBACK_TIME_ZONE;
  } catch {
    return FALLBACK_TIME_ZONE;
  }
}
