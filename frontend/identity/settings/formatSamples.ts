// The sample values of the format preview and the rows that show them in a language.
import type { Formatters } from '../../platform/i18n';

export const FORMAT_SAMPLES = {
  /** A calendar date, shown as the same day in every time zone. */
  date: '2026-09-05',
  number: 1234567.89,
  amounts: [
    { amount: 1500000, currency: 'CLP' },
    { amount: 1500000.5, currency: 'COP' },
    { amount: 1234.5, currency: 'BRL' },
    { amount: 100, currency: 'USD' },
    { amount: 100, currency: 'MXN' },
  ],
} as const;

export type FormatSampleLabel = { key: 'formats.date' | 'formats.number' } | { key: 'formats.amountIn'; currency: string };

export interface FormatSampleRow {
  label: FormatSampleLabel;
  value: string;
}

/** The preview's rows in order: the date, the number, then each amount as money in its currency. */
export function formatSampleRows(format: Formatters): FormatSampleRow[] {
  return [
    { label: { key: 'formats.date' }, value: format.date(FORMAT_SAMPLES.date) },
    { label: { key: 'formats.number' }, value: format.number(FORMAT_SAMPLES.number) },
    ...FORMAT_SAMPLES.amounts.map(({ amount, currency }) => ({
      label: { key: 'formats.amountIn' as const, currency },
      value: format.money(amount, currency),
    })),
  ];
}
