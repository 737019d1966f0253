import type { ComponentPropsWithRef } from 'react';
import { mergeClassNames } from './mergeClassNames';
import { Skeleton } from './Skeleton';
import { StatusPill } from './StatusPill';

export interface LoadingIndicatorProps extends ComponentPropsWithRef<'output'> {
  message?: string;
}

export function LoadingIndicator({ message, className, ...props }: LoadingIndicatorProps) {
  return (
    <output
      data-slot="loading-indicator"
      data-surface-loading="true"
      className={mergeClassNames('flex w-full max-w-xl flex-col gap-3', className)}
      {...props}
    >
      {message !== undefined && (
        <span className="flex items-center gap-2">
          <StatusPill state="working" />
          <span className="text-sm text-muted-foreground">{message}</span>
        </span>
      )}
      <span aria-hidden="true" className="flex flex-col gap-2">
        <Skeleton className="h-11 w-full" />
        <Skeleton className="h-11 w-full" />
        <Skeleton className="h-11 w-2/3" />
      </span>
    </output>
  );
}
