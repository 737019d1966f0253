import { useMemo } from 'react';
import {
  formatCompactNumber,
  formatDate,
  formatDateTimeWithZone,
  formatLongDate,
  formatMediumDate,
  formatMoney,
  formatMonthDay,
  formatNumber,
  formatShortMonthDayTime,
  formatTime,
  type DateInput,
  type TimeZoneOptions,
} from './formatters';
import type { UiLanguage } from './languages';
import { useUiLanguage } from './useTexts';

export interface Formatters {
  /** The interface language's code. */
  locale: UiLanguage;
  date: (value: Date | string, options?: TimeZoneOptions) => string;
  dateTime: (value: DateInput, options?: TimeZoneOptions) => string;
  time: (value: DateInput) => string;
  monthDay: (value: DateInput, options?: { withYear?: boolean }) => string;
  mediumDate: (value: DateInput) => string;
  longDate: (value: DateInput) => string;
  monthDayTime: (value: DateInput) => string;
  number: (value: number, options?: Intl.NumberFormatOptions) => string;
  compactNumber: (value: number) => string;
  money: (amount: number | string, currency: string) => string;
}

export function formattersFor(language: UiLanguage): Formatters {
  return {
    locale: language,
    date: (value, options) => formatDate(value, language, options),
    dateTime: (value, options) => formatDateTimeWithZone(value, language, options),
    time: (value) => formatTime(value, language),
    monthDay: (value, options) => formatMonthDay(value, language, options),
    mediumDate: (value) => formatMediumDate(value, language),
    longDate: (value) => formatLongDate(value, language),
    monthDayTime: (value) => formatShortMonthDayTime(value, language),
    number: (value, options) => formatNumber(value, language, options),
    compactNumber: (value) => formatCompactNumber(value, language),
    money: (amount, currency) => formatMoney(amount, currency, language),
  };
}

/** The formatters bound to the current interface language; the same object while it stays. */
export function useFormatters(): Formatters {
  const language = useUiLanguage();
  return useMemo(() => formattersFor(language), [language]);
}
