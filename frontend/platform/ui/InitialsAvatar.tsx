import type { ComponentPropsWithRef } from 'react';
import { mergeClassNames } from './mergeClassNames';

/** The upper-cased first letters of the first two words of a name; "?" when there are none. */
export function avatarInitials(name: string): string {
  const letters = name
    .trim()
    .split(/\s+/u)
    .filter((word) => word !== '')
    .slice(0, 2)
    .map((word) => Array.from(word)[0] ?? '')
    .join('')
    .toUpperCase();
  return letters === '' ? '?' : letters;
}

export interface InitialsAvatarProps extends ComponentPropsWithRef<'span'> {
  name: string;
  /** Letters worked out by the caller's own rule, in place of those of the name. */
  initials?: string;
}

export function InitialsAvatar({ name, initials, className, ...props }: InitialsAvatarProps) {
  return (
    <span
      aria-hidden="true"
      data-slot="initials-avatar"
      className={mergeClassNames(
        'inline-flex size-8 shrink-0 items-center justify-center rounded-full bg-primary/10 text-xs font-medium text-primary-ink select-none',
        className,
      )}
      {...props}
    >
      {initials ?? avatarInitials(name)}
    </span>
  );
}
