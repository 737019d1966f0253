import type { ComponentPropsWithRef } from 'react';
import { mergeClassNames } from './mergeClassNames';

type DivProps = ComponentPropsWithRef<'div'>;

export function Card({ className, ...props }: DivProps) {
  return (
    <div data-slot="card" className={mergeClassNames('rounded-card border bg-card text-card-foreground', className)} {...props} />
  );
}

export function CardHeader({ className, ...props }: DivProps) {
  return <div data-slot="card-header" className={mergeClassNames('flex flex-col gap-1.5 p-3', className)} {...props} />;
}

export function CardTitle({ className, ...props }: DivProps) {
  return <div data-slot="card-title" className={mergeClassNames('leading-tight font-semibold tracking-tight', className)} {...props} />;
}

export function CardDescription({ className, ...props }: DivProps) {
  return <div data-slot="card-description" className={mergeClassNames('text-sm text-muted-foreground', className)} {...props} />;
}

export function CardContent({ className, ...props }: DivProps) {
  return <div data-slot="card-content" className={mergeClassNames('p-3 pt-0', className)} {...props} />;
}
