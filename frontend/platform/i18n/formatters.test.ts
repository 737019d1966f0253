import { describe, expect, it } from 'vitest';
import {
  browserTimeZone,
  formatCompactNumber,
  formatDate,
  formatDateTimeWithZone,
  formatFullDateTime,
  formatLongDate,
  formatMediumDate,
  formatMoney,
  formatMonthDay,
  formatMonthDayTime,
  formatMonthYear,
  formatNumber,
  formatShortDateTime,
  formatShortMonthDayTime,
  formatTime,
  formatTimestamp,
} from './formatters';
import type { UiLanguage } from './languages';

/** The platform separates some parts with no-break spaces; compare them as ordinary spaces. */
function plain(text: string | null): string | null {
  return text === null ? null : text.replace(/[\u00a0\u202f]/g, ' ');
}

// Built from local fields, so the local parts read the same in every time zone.
const TUESDAY = new Date(2024, 2, 5, 14, 7, 9);
const TUESDAY_UTC = Date.UTC(2024, 2, 5, 14, 7, 9);

describe('dates in each language', () => {
  it.each<[UiLanguage, Record<string, string>]>([
    [
      'en',
      {
        date: '03/05/2024',
        dateTime: '03/05/2024, 02:07 PM UTC',
        time: '02:07 PM',
        monthDay: 'Mar 5',
        monthDayWithYear: 'Mar 5, 2024',
        mediumDate: 'Mar 5, 2024',
        longDate: 'March 5, 2024',
        shortMonthDayTime: 'Mar 5, 02:07 PM',
        monthDayTime: 'Mar 5, 2:07 PM',
        monthYear: 'March 2024',
        timestamp: '05/03/2024 14:07:09',
      },
    ],
    [
      'es',
      {
        date: '5/3/2024',
        dateTime: '5/3/2024, 14:07 UTC',
        time: '14:07',
        monthDay: '5 mar',
        monthDayWithYear: '5 mar 2024',
        mediumDate: '5 mar 2024',
        longDate: '5 de marzo de 2024',
        shortMonthDayTime: '5 mar, 14:07',
        monthDayTime: '5 mar, 14:07',
        monthYear: 'marzo de 2024',
        timestamp: '05/03/2024 14:07:09',
      },
    ],
    [
      'pt',
      {
        date: '05/03/2024',
        dateTime: '05/03/2024, 14:07 UTC',
        time: '14:07',
        monthDay: '5 de mar.',
        monthDayWithYear: '5 de mar. de 2024',
        mediumDate: '5 de mar. de 2024',
        longDate: '5 de março de 2024',
        shortMonthDayTime: '5 de mar., 14:07',
        monthDayTime: '5 de mar., 14:07',
        monthYear: 'março de 2024',
        timestamp: '05/03/2024 14:07:09',
      },
    ],
    [
      'it',
      {
        date: '05/03/2024',
        dateTime: '05/03/2024, 14:07 UTC',
        time: '14:07',
        monthDay: '5 mar',
        monthDayWithYear: '5 mar 2024',
        mediumDate: '5 mar 2024',
        longDate: '5 marzo 2024',
        shortMonthDayTime: '5 mar, 14:07',
        monthDayTime: '5 mar, 14:07',
        monthYear: 'marzo 2024',
        timestamp: '05/03/2024 14:07:09',
      },
    ],
  ])('%s', (language, expected) => {
    const shown = {
      date: formatDate(TUESDAY, language),
      dateTime: formatDateTimeWithZone(TUESDAY_UTC, language, { timeZone: 'UTC' }),
      time: formatTime(TUESDAY, language),
      monthDay: formatMonthDay(TUESDAY, language),
      monthDayWithYear: formatMonthDay(TUESDAY, language, { withYear: true }),
      mediumDate: formatMediumDate(TUESDAY.toISOString(), language),
      longDate: formatLongDate(TUESDAY.getTime(), language),
      shortMonthDayTime: formatShortMonthDayTime(TUESDAY, language),
      monthDayTime: formatMonthDayTime(TUESDAY_UTC, language, { timeZone: 'UTC' }),
      monthYear: formatMonthYear('2024-03-05T00:00:00Z', language),
      timestamp: formatTimestamp(TUESDAY, language),
    };
    expect(Object.fromEntries(Object.entries(shown).map(([key, text]) => [key, plain(text)]))).toEqual(expected);
  });

  it('formats a calendar date in UTC, so it is not the day before west of UTC', () => {
    expect(formatDate('2024-03-05', 'en', { timeZone: 'America/Los_Angeles' })).toBe('03/05/2024');
    expect(formatDate(' 2024-03-05 ', 'es', { timeZone: 'Pacific/Honolulu' })).toBe('5/3/2024');
    // A full time is an instant: in Los Angeles it is still the 4th.
    expect(formatDate('2024-03-05T03:00:00Z', 'en', { timeZone: 'America/Los_Angeles' })).toBe('03/04/2024');
  });

  it('shows the year of a short date and time only when it is not the current one', () => {
    expect(plain(formatShortDateTime(TUESDAY, 'en', { now: new Date(2024, 11, 31) }))).toBe('Tue, Mar 05, 02:07 PM');
    expect(plain(formatShortDateTime(TUESDAY, 'en', { now: new Date(2025, 0, 1) }))).toBe('Tue, Mar 05, 2024, 02:07 PM');
  });

  it('writes the full date and time with weekday and seconds', () => {
    expect(plain(formatFullDateTime(TUESDAY, 'es'))).toMatch(/^martes, 5 de marzo de 2024, 14:07:09 \S+/);
    expect(plain(formatFullDateTime(TUESDAY, 'it'))).toMatch(/^martedì 5 marzo 2024 .*14:07:09 \S+/);
  });

  it('answers a value that is no date as its own text, and a timestamp of it as null', () => {
    const invalid = 'not a date';
    expect([
      formatDate(invalid, 'en'),
      formatDate('2024-13-45', 'en'),
      formatDateTimeWithZone(invalid, 'en'),
      formatTime(invalid, 'pt'),
      formatMonthDay(invalid, 'it'),
      formatMediumDate(invalid, 'es'),
      formatLongDate(invalid, 'en'),
      formatShortMonthDayTime(invalid, 'en'),
      formatMonthDayTime(invalid, 'en'),
      formatShortDateTime(invalid, 'en'),
      formatFullDateTime(invalid, 'en'),
      formatMonthYear(invalid, 'en'),
    ]).toEqual([invalid, '2024-13-45', ...Array<string>(10).fill(invalid)]);
    expect(formatTimestamp(invalid, 'en')).toBeNull();
    expect(formatTime(new Date(Number.NaN), 'en')).toBe('Invalid Date');
  });

  it('writes a timestamp on a 24-hour clock from midnight', () => {
    expect(formatTimestamp(new Date(2024, 0, 9, 0, 5, 1), 'en')).toBe('09/01/2024 00:05:01');
  });
});

describe('numbers', () => {
  it.each<[UiLanguage, string, string, string]>([
    ['en', '1,234', '1,234.5', '1.2M'],
    // Spanish groups four-digit numbers too, which its locale alone would not.
    ['es', '1.234', '1.234,5', '1,2 M'],
    ['pt', '1.234', '1.234,5', '1,2 mi'],
    ['it', '1234', '1234,5', '1,2 Mln'],
  ])('%s', (language, whole, fraction, compact) => {
    expect([formatNumber(1234, language), formatNumber(1234.5, language), plain(formatCompactNumber(1234567, language))]).toEqual([
      whole,
      fraction,
      compact,
    ]);
  });

  it('keeps a grouping the caller chose, also in Spanish', () => {
    expect(formatNumber(1234, 'es', { useGrouping: false })).toBe('1234');
    expect(plain(formatNumber(0.256, 'es', { style: 'percent', maximumFractionDigits: 1 }))).toBe('25,6 %');
  });
});

describe('formatMoney', () => {
  it.each<[string, number | string, string, UiLanguage, string]>([
    ['a bare "$" shows the code; Spanish groups thousands', '1500000.5', 'COP', 'es', '1.500.000,50 COP'],
    ['a currency text is trimmed and upper-cased', 100, 'usd ', 'en', 'USD 100.00'],
    ['a distinct symbol is shown', '1234.5', 'EUR', 'it', '1234,50 €'],
    ['a symbol in Portuguese', 12.5, 'BRL', 'pt', 'R$ 12,50'],
    ['the currency table gives fraction digits', 10, 'KWD', 'en', 'KWD 10.000'],
    ['written decimals beyond the currency are kept', 1234.5, 'JPY', 'es', '1.234,5 JPY'],
    ['an exponent counts towards the decimals', '1.5e-3', 'KWD', 'pt', 'KWD 0,0015'],
    ['a long decimal text keeps its digits', '0.1234567890123456789', 'BRL', 'en', 'R$0.1234567890123456789'],
    ['an unknown well-formed code takes two digits', 7, 'XTS', 'en', 'XTS 7.00'],
    ['a currency that is not a code follows the number', 12, 'points', 'en', '12 points'],
    ['no currency at all gives the number alone', 1234.5, '  ', 'es', '1.234,5'],
    ['a blank amount is given back as it is', '   ', 'EUR', 'en', '   '],
    ['an amount that is not a number is given back', 'abc', 'EUR', 'en', 'abc'],
    ['an infinite amount is given back', Number.POSITIVE_INFINITY, 'EUR', 'en', 'Infinity'],
  ])('%s', (_name, amount, currency, language, expected) => {
    expect(plain(formatMoney(amount, currency, language))).toBe(plain(expected));
  });
});

describe('browserTimeZone', () => {
  it('gives the zone the platform reports, and Bogota when it reports one it cannot name', () => {
    const realFormat = Intl.DateTimeFormat;
    expect(browserTimeZone()).toBe(realFormat().resolvedOptions().timeZone);

    const unnamed = function (...args: ConstructorParameters<typeof Intl.DateTimeFormat>) {
      const format = new realFormat(...args);
      return Object.assign(format, { resolvedOptions: () => ({ ...realFormat.prototype.resolvedOptions.call(format), timeZone: 'Mars/Olympus' }) });
    };
    Intl.DateTimeFormat = unnamed as unknown as typeof Intl.DateTimeFormat;
    try {
      expect(browserTimeZone()).toBe('America/Bogota');
    } finally {
      Intl.DateTimeFormat = realFormat;
    }
  });
});
