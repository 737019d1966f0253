// The sample values of FORMAT_SAMPLES as the interface language writes them.
import { useFormatters, useTexts } from '../../platform/i18n';
import { formatSampleRows } from './formatSamples';

export function FormatPreview() {
  const { t } = useTexts('settings');
  const rows = formatSampleRows(useFormatters());
  return (
    <dl data-slot="format-preview" className="grid grid-cols-[auto_1fr] gap-x-6 gap-y-2 text-sm">
      {rows.map(({ label, value }) => (
        <div key={label.key === 'formats.amountIn' ? label.currency : label.key} className="contents">
          <dt className="text-muted-foreground">{label.key === 'formats.amountIn' ? t(label.key, { currency: label.currency }) : t(label.key)}</dt>
          <dd className="font-medium text-foreground tabular-nums">{value}</dd>
        </div>
      ))}
    </dl>
  );
}
