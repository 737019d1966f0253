// A tray docked on the composer's top edge: it sits behind the composer box and reaches under its
// top edge, so the two read as one piece. The composer box, which follows it, paints over its foot.
import type { ComponentPropsWithRef } from 'react';
import { mergeClassNames } from './mergeClassNames';

export function ComposerTray({ className, ...props }: ComponentPropsWithRef<'section'>) {
  return (
    <section
      data-slot="composer-tray"
      className={mergeClassNames('-mb-5 rounded-t-surface border border-b-0 border-border bg-muted px-2 pt-1.5 pb-4 text-sm', className)}
      {...props}
    />
  );
}
