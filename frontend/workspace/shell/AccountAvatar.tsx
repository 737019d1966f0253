// The round initials badge of the account menu's chip and of its organization row.
import { mergeClassNames } from '../../platform/ui';

export function AccountAvatar({ initials, className }: { initials: string; className?: string }) {
  return (
    <span
      aria-hidden="true"
      className={mergeClassNames('inline-flex size-8 shrink-0 items-center justify-center rounded-full bg-primary/10 text-xs font-semibold text-primary-ink select-none', className)}
    >
      {initials}
    </span>
  );
}
