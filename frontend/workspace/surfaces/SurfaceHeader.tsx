// The header bar of a surface in the contextual panel: at least 48 px high, its children in a row.
import type { ComponentPropsWithRef } from 'react';
import { mergeClassNames } from '../../platform/ui';

export function SurfaceHeader({ className, ...props }: ComponentPropsWithRef<'header'>) {
  return (
    <header
      data-slot="surface-header"
      className={mergeClassNames('flex min-h-12 shrink-0 items-center gap-2 border-b border-border px-4', className)}
      {...props}
    />
  );
}
