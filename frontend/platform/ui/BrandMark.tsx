// The brand image for a format, treatment and the theme that shows.
import type { ComponentPropsWithRef } from 'react';
import type { ResolvedTheme } from '../appearance/appearance';
import { useTheme } from '../appearance/themeContext';

export type BrandFormat = 'isotype' | 'signature';
export type BrandTreatment = 'monochrome' | 'color';

export const BRAND_DEFAULT_NAME = 'Quarlent as Code';

interface BrandImage {
  src: string;
  composition: string;
  accent: 'official-blue' | 'none';
}

const ISOTYPE: BrandImage = { src: '/brand/quarlent-isotype-blue.svg', composition: 'blue-isotype', accent: 'official-blue' };

export function brandImage(format: BrandFormat, treatment: BrandTreatment, theme: ResolvedTheme): BrandImage {
  if (format === 'isotype') return ISOTYPE;
  if (treatment === 'monochrome') {
    return theme === 'dark'
      ? { src: '/brand/quarlent-signature-white.svg', composition: 'monochrome-white', accent: 'none' }
      : { src: '/brand/quarlent-signature-dark.svg', composition: 'monochrome-dark', accent: 'none' };
  }
  return theme === 'dark'
    ? { src: '/brand/quarlent-signature-color-dark.svg', composition: 'color-on-dark', accent: 'official-blue' }
    : { src: '/brand/quarlent-logo-color.svg', composition: 'color-on-light', accent: 'official-blue' };
}

export interface BrandMarkProps extends Omit<ComponentPropsWithRef<'img'>, 'src' | 'alt'> {
  format: BrandFormat;
  /** Only for a signature. */
  treatment?: BrandTreatment;
  /** The image's text alternative; empty for a decorative mark. */
  accessibleName?: string;
}

export function BrandMark({ format, treatment = 'color', accessibleName = BRAND_DEFAULT_NAME, ...props }: BrandMarkProps) {
  const { theme } = useTheme();
  const image = brandImage(format, treatment, theme);
  return (
    <img
      data-slot="brand-mark"
      data-brand-format={format}
      data-brand-composition={image.composition}
      data-brand-accent={image.accent}
      src={image.src}
      alt={accessibleName}
      draggable={false}
      {...props}
    />
  );
}
