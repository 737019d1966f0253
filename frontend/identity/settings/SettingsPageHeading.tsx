// The heading of a settings page: its title and one line saying what the page is for.
import type { ComponentPropsWithRef, ReactNode } from 'react';
import { mergeClassNames } from '../../platform';

export interface SettingsPageHeadingProps extends Omit<ComponentPropsWithRef<'header'>, 'title'> {
  title: ReactNode;
  description?: ReactNode;
}

export function SettingsPageHeading({ title, description, className, ...props }: SettingsPageHeadingProps) {
  return (
    <header data-slot="settings-page-heading" className={mergeClassNames('flex flex-col gap-1', className)} {...props}>
      <h1 className="text-xl leading-tight font-semibold tracking-tight">{title}</h1>
      {description === undefined ? null : <p className="text-sm text-muted-foreground">{description}</p>}
    </header>
  );
}
