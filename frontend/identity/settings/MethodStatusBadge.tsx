// The state of a sign-in method beside its name: a dot in the success colour for a method that is
// connected or configured, in the destructive colour otherwise, and the state in words.
import type { ComponentPropsWithRef } from 'react';
import { Badge, mergeClassNames } from '../../platform/ui';

export interface MethodStatusBadgeProps extends ComponentPropsWithRef<'span'> {
  /** Connected or configured. */
  positive: boolean;
}

export function MethodStatusBadge({ positive, className, children, ...props }: MethodStatusBadgeProps) {
  return (
    <Badge data-slot="method-status-badge" data-positive={positive} className={mergeClassNames('gap-1.5', className)} {...props}>
      <span aria-hidden="true" className={mergeClassNames('size-1.5 rounded-full', positive ? 'bg-success' : 'bg-destructive')} />
      {children}
    </Badge>
  );
}
