// The heading of a settings page: its title and one line saying what the page is for.
import type { ComponentPropsWithRef, ComponentType, ReactNode } from 'react';
import { mergeClassNames } from '../../platform/ui';

export interface SettingsPageHeadingProps extends Omit<ComponentPropsWithRef<'header'>, 'title'> {
  title: ReactNode;
  description?: ReactNode;
  /** An icon drawn before the title (a lucide icon). */
  icon?: ComponentType<{ className?: string; 'aria-hidden'?: boolean | 'true' }>;
}

export function SettingsPageHeading({ title, description, icon: Icon, className, ...props }: SettingsPageHeadingProps) {
  return (
    <header data-slot="settings-page-heading" className={mergeClassNames('flex flex-col gap-1', className)} {...props}>
      <h1 className="flex items-center gap-2 text-xl leading-tight font-semibold tracking-tight">
        {Icon === undefined ? null : <Icon aria-hidden="true" className="size-5 shrink-0" />}
        {title}
      </h1>
      {description === undefined ? null : <p className="text-sm text-muted-foreground">{description}</p>}
    </header>
  );
}
