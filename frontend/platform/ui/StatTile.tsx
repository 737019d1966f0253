import type { ComponentPropsWithRef, ReactNode } from 'react';
import { mergeClassNames } from './mergeClassNames';

export interface StatTileProps extends ComponentPropsWithRef<'div'> {
  label: ReactNode;
  hint?: ReactNode;
}

export function StatTile({ label, hint, children, className, ...props }: StatTileProps) {
  return (
    <div data-slot="stat-tile" className={mergeClassNames('flex min-w-0 flex-col gap-1 rounded-lg border p-3', className)} {...props}>
      <div className="text-11 font-medium tracking-wide text-muted-foreground uppercase">{label}</div>
      <div className="text-sm font-semibold tabular-nums">{children}</div>
      {hint !== undefined && <div className="truncate text-xs text-muted-foreground">{hint}</div>}
    </div>
  );
}
