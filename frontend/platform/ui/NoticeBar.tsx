import type { ComponentPropsWithRef, ReactNode } from 'react';
import { mergeClassNames } from './mergeClassNames';

export interface NoticeBarProps extends ComponentPropsWithRef<'output'> {
  icon?: ReactNode;
}

/** A one-line strip over a surface: an icon, then a short muted text. */
export function NoticeBar({ icon, children, className, ...props }: NoticeBarProps) {
  return (
    <output
      data-slot="notice-bar"
      className={mergeClassNames(
        'flex min-w-0 items-center gap-2 border-b px-3 py-1.5 text-xs text-muted-foreground [&_svg]:size-3.5 [&_svg]:shrink-0',
        className,
      )}
      {...props}
    >
      {icon}
      <span className="truncate">{children}</span>
    </output>
  );
}
