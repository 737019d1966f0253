// The agent mark: a rounded, four-lobed silhouette, stroked in the current colour or filled with
// five layered gradients.
import { useId, type ComponentPropsWithRef } from 'react';

/** Four round lobes on a 24 by 24 grid, meeting in notches on the diagonals. */
export const AI_MARK_PATH =
  'M6.8 6.8A5.2 5.2 0 1 1 17.2 6.8A5.2 5.2 0 1 1 17.2 17.2A5.2 5.2 0 1 1 6.8 17.2A5.2 5.2 0 1 1 6.8 6.8Z';

export interface AiQuarlentIconProps extends Omit<ComponentPropsWithRef<'svg'>, 'children'> {
  variant?: 'gradient' | 'outline';
  /** With a name the mark is an image titled by it; without, it is hidden from assistive technology. */
  accessibleName?: string;
  strokeWidth?: number;
}

export function AiQuarlentIcon({ variant = 'gradient', accessibleName, strokeWidth = 2, ...props }: AiQuarlentIconProps) {
  const id = useId().replace(/:/g, '');
  const ids = { base: `${id}-base`, cyan: `${id}-cyan`, violet: `${id}-violet`, blue: `${id}-blue`, highlight: `${id}-highlight` };
  const named = accessibleName !== undefined && accessibleName !== '';
  return (
    <svg
      data-slot="ai-quarlent-icon"
      data-variant={variant}
      viewBox="0 0 24 24"
      width={24}
      height={24}
      fill="none"
      role={named ? 'img' : undefined}
      aria-label={named ? accessibleName : undefined}
      aria-hidden={named ? undefined : true}
      focusable="false"
      {...props}
    >
      {named && <title>{accessibleName}</title>}
      {variant === 'outline' ? (
        <path d={AI_MARK_PATH} stroke="currentColor" strokeWidth={strokeWidth} strokeLinejoin="round" vectorEffect="non-scaling-stroke" />
      ) : (
        <>
          <defs>
            <linearGradient id={ids.base} x1="0" y1="0" x2="1" y2="1">
              <stop offset="0" stopColor="#2426F6" />
              <stop offset="1" stopColor="#FC3ED3" />
            </linearGradient>
            <linearGradient id={ids.cyan} x1="0" y1="0" x2="0.55" y2="0.6">
              <stop offset="0" stopColor="#FFFFFF" />
              <stop offset="0.45" stopColor="#9FFFFF" stopOpacity="0.7" />
              <stop offset="1" stopColor="#47F3FF" stopOpacity="0" />
            </linearGradient>
            <linearGradient id={ids.violet} x1="1" y1="1" x2="0.35" y2="0.3">
              <stop offset="0" stopColor="#AD38DB" />
              <stop offset="0.5" stopColor="#EE2FFF" stopOpacity="0.6" />
              <stop offset="1" stopColor="#7831FC" stopOpacity="0" />
            </linearGradient>
            <linearGradient id={ids.blue} x1="0" y1="1" x2="0.6" y2="0.4">
              <stop offset="0" stopColor="#A2BAF5" stopOpacity="0.9" />
              <stop offset="1" stopColor="#0511FF" stopOpacity="0" />
            </linearGradient>
            <radialGradient id={ids.highlight} cx="0.38" cy="0.32" r="0.5">
              <stop offset="0" stopColor="#FFFFFF" />
              <stop offset="1" stopColor="#FFFFFF" stopOpacity="0.05" />
            </radialGradient>
          </defs>
          <path d={AI_MARK_PATH} fill={`url(#${ids.base})`} />
          <path d={AI_MARK_PATH} fill={`url(#${ids.cyan})`} opacity={0.8} />
          <path d={AI_MARK_PATH} fill={`url(#${ids.violet})`} />
          <path d={AI_MARK_PATH} fill={`url(#${ids.blue})`} />
          <path d={AI_MARK_PATH} fill={`url(#${ids.highlight})`} opacity={0.6} />
        </>
      )}
    </svg>
  );
}
