// The loading state of a surface that opens in the contextual panel (an App, a parameter table):
// the brand's isotype and the label, centred, under a thin progress line along the top edge.
import { BrandMark, mergeClassNames } from '../../platform/ui';

export interface SurfaceLoadingProps {
  /** The element id of the whole; its label carries "<testId>-label". */
  testId: string;
  logoTestId: string;
  label: string;
  className?: string;
}

export function SurfaceLoading({ testId, logoTestId, label, className }: SurfaceLoadingProps) {
  return (
    <output
      data-testid={testId}
      data-surface-loading="true"
      aria-busy="true"
      aria-label={label}
      className={mergeClassNames('relative flex h-full w-full flex-col items-center justify-center gap-3 overflow-hidden', className)}
    >
      <span aria-hidden="true" className="absolute inset-x-0 top-0 h-0.5 overflow-hidden bg-secondary">
        <span className="block h-full w-1/3 animate-skeleton-pulse bg-primary motion-reduce:animate-none" />
      </span>
      <BrandMark format="isotype" accessibleName="" data-testid={logoTestId} className="size-10 animate-skeleton-pulse motion-reduce:animate-none" />
      <span data-testid={`${testId}-label`} className="text-sm text-muted-foreground">
        {label}
      </span>
    </output>
  );
}
