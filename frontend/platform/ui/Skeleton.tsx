import type { ComponentPropsWithRef } from 'react';
import { mergeClassNames } from './mergeClassNames';

export function Skeleton({ className, ...props }: ComponentPropsWithRef<'div'>) {
  return (
    <div
      data-slot="skeleton"
      className={mergeClassNames('animate-skeleton-pulse rounded-pill bg-secondary-hover motion-reduce:animate-none', className)}
      {...props}
    />
  );
}
