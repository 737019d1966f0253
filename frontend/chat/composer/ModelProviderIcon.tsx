// A small mark for each model provider the catalog names (our own drawings, not anyone's logo); a
// provider without a mark of its own shows the "openai" one.
import type { ReactNode, SVGProps } from 'react';
import { mergeClassNames } from '../../platform/ui';

type Mark = 'anthropic' | 'gemini' | 'openai' | 'fake';

const MARKS: Readonly<Record<Mark, ReactNode>> = {
  // A peak over a base line.
  anthropic: <path d="M4 19 12 5l8 14M7.5 14h9" />,
  // Two interlocking rings.
  gemini: (
    <>
      <circle cx="9" cy="12" r="5" />
      <circle cx="15" cy="12" r="5" />
    </>
  ),
  // A hexagon with a dot.
  openai: (
    <>
      <path d="M12 3.5 19.5 7.75v8.5L12 20.5l-7.5-4.25v-8.5Z" />
      <circle cx="12" cy="12" r="1.5" fill="currentColor" />
    </>
  ),
  // A dashed ring: a stand-in model for tests and demos.
  fake: <circle cx="12" cy="12" r="7.5" strokeDasharray="3 2.5" />,
};

const isMark = (provider: string): provider is Mark => Object.hasOwn(MARKS, provider);

export interface ModelProviderIconProps extends SVGProps<SVGSVGElement> {
  provider: string | undefined;
}

export function ModelProviderIcon({ provider, className, ...props }: ModelProviderIconProps) {
  const mark: Mark = provider !== undefined && isMark(provider) ? provider : 'openai';
  return (
    <svg
      viewBox="0 0 24 24"
      fill="none"
      stroke="currentColor"
      strokeWidth="1.75"
      strokeLinecap="round"
      strokeLinejoin="round"
      aria-hidden="true"
      data-slot="model-provider-icon"
      data-provider={mark}
      className={mergeClassNames('size-3.5 shrink-0', className)}
      {...props}
    >
      {MARKS[mark]}
    </svg>
  );
}
