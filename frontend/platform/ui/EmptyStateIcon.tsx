// A small illustration for empty views: three stacked, skewed cards over a soft shadow, drawn in
// the foreground colour at rising opacity, with an icon on the top card.
import { InboxIcon } from 'lucide-react';
import type { ComponentPropsWithRef, ComponentType } from 'react';
import { mergeClassNames } from './mergeClassNames';

export interface EmptyStateIconProps extends ComponentPropsWithRef<'div'> {
  icon?: ComponentType<{ className?: string }>;
}

// Back to front.
const CARDS = [
  { opacity: 0.4, y: 26, rotate: -9 },
  { opacity: 0.6, y: 34, rotate: -4 },
  { opacity: 0.8, y: 42, rotate: 0 },
];

export function EmptyStateIcon({ icon: Icon = InboxIcon, className, ...props }: EmptyStateIconProps) {
  return (
    <div data-slot="empty-icon" aria-hidden="true" className={mergeClassNames('relative size-24 shrink-0 text-foreground', className)} {...props}>
      <svg viewBox="0 0 96 96" className="absolute inset-0 size-full" fill="none">
        <ellipse cx="48" cy="84" rx="30" ry="5" fill="currentColor" opacity="0.08" />
        {CARDS.map((card) => (
          <g key={card.opacity} transform={`translate(48 ${card.y}) rotate(${card.rotate}) skewX(-10)`}>
            <rect x="-26" y="-14" width="52" height="30" rx="6" fill="hsl(var(--card))" />
            <rect x="-26" y="-14" width="52" height="30" rx="6" fill="currentColor" fillOpacity={card.opacity * 0.08} />
            <rect x="-25.5" y="-13.5" width="51" height="29" rx="5.5" stroke="currentColor" strokeOpacity={card.opacity * 0.5} />
          </g>
        ))}
      </svg>
      <span className="absolute top-[44px] left-1/2 flex -translate-x-1/2 -translate-y-1/2 items-center justify-center">
        <Icon className="size-5 text-muted-foreground" />
      </span>
    </div>
  );
}
