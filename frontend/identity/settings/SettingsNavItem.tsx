// One entry of the settings navigation: an icon and a label. The current entry is not a link (it
// is marked as the current page and drawn selected); an entry without a target is inert text.
import type { ReactNode } from 'react';
import { Link } from 'react-router';
import { FOCUS_RING_CLASSES, mergeClassNames } from '../../platform/ui';

export interface SettingsNavItemProps {
  icon: ReactNode;
  label: string;
  /** Where the entry leads; null for an entry without a page. */
  to: string | null;
  isCurrent: boolean;
  className?: string;
}

const ITEM_CLASSES = 'flex h-8 min-w-0 items-center gap-2 rounded-md px-2 text-sm [&_svg]:size-4 [&_svg]:shrink-0';

export function SettingsNavItem({ icon, label, to, isCurrent, className }: SettingsNavItemProps) {
  const content = (
    <>
      {icon}
      <span className="truncate">{label}</span>
    </>
  );
  if (isCurrent) {
    return (
      <span data-slot="settings-nav-item" aria-current="page" className={mergeClassNames(ITEM_CLASSES, 'bg-secondary-hover font-medium text-foreground', className)}>
        {content}
      </span>
    );
  }
  if (to === null) {
    return (
      <span data-slot="settings-nav-item" data-inert="" className={mergeClassNames(ITEM_CLASSES, 'cursor-default text-faint', className)}>
        {content}
      </span>
    );
  }
  return (
    <Link
      data-slot="settings-nav-item"
      to={to}
      className={mergeClassNames(
        ITEM_CLASSES,
        'text-muted-foreground transition-colors hover:bg-secondary-hover hover:text-foreground',
        FOCUS_RING_CLASSES,
        className,
      )}
    >
      {content}
    </Link>
  );
}
