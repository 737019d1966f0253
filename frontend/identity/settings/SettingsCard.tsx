// A card of a settings page: a titled region with an optional description over its content.
import { useId, type ComponentPropsWithRef, type ReactNode } from 'react';
import { Card, CardContent, CardDescription, CardHeader, mergeClassNames } from '../../platform/ui';

export interface SettingsCardProps extends Omit<ComponentPropsWithRef<'div'>, 'title'> {
  title: ReactNode;
  description?: ReactNode;
  contentClassName?: string;
}

export function SettingsCard({ title, description, className, contentClassName, children, ...props }: SettingsCardProps) {
  const titleId = useId();
  return (
    <Card data-slot="settings-card" role="region" aria-labelledby={titleId} className={mergeClassNames('flex flex-col', className)} {...props}>
      <CardHeader className="p-4">
        <h2 id={titleId} className="leading-tight font-semibold tracking-tight">
          {title}
        </h2>
        {description === undefined ? null : <CardDescription>{description}</CardDescription>}
      </CardHeader>
      <CardContent className={mergeClassNames('p-4 pt-0', contentClassName)}>{children}</CardContent>
    </Card>
  );
}
