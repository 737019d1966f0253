import type { ComponentPropsWithRef } from 'react';
import { mergeClassNames } from './mergeClassNames';

export type StatusPillState = 'idle' | 'working' | 'waiting' | 'done' | 'failure';

// Fixed texts of the pill when no label is given.
export const STATUS_PILL_TEXTS: Record<StatusPillState, string> = {
  idle: 'Listo',
  working: 'Trabajando',
  waiting: 'Esperando',
  done: 'Done',
  failure: 'Failed',
};

const STATE_CLASSES: Record<StatusPillState, { pill: string; dot: string }> = {
  idle: { pill: 'border-st-idle-bd bg-st-idle-bg text-st-idle-fg', dot: 'border-[1.8px] border-st-idle bg-transparent' },
  working: { pill: 'border-st-work-bd bg-st-work-bg text-st-work-fg', dot: 'bg-st-work' },
  waiting: { pill: 'border-st-wait-bd bg-st-wait-bg text-st-wait-fg', dot: 'bg-st-wait' },
  done: { pill: 'border-st-done-bd bg-st-done-bg text-st-done-fg', dot: 'bg-st-done' },
  failure: { pill: 'border-st-fail-bd bg-st-fail-bg text-st-fail-fg', dot: 'bg-st-fail' },
};

export interface StatusPillProps extends ComponentPropsWithRef<'span'> {
  state: StatusPillState;
  label?: string;
}

export function StatusPill({ state, label, className, ...props }: StatusPillProps) {
  const classes = STATE_CLASSES[state];
  return (
    <span
      data-slot="status-pill"
      data-state={state}
      className={mergeClassNames(
        'inline-flex w-fit shrink-0 items-center gap-1.5 whitespace-nowrap rounded-pill border px-2 py-0.5 text-xs font-semibold tracking-wider uppercase',
        classes.pill,
        className,
      )}
      {...props}
    >
      <span aria-hidden="true" data-slot="status-dot" className="relative inline-flex size-[7px] shrink-0">
        {state === 'working' && (
          <span className="absolute inset-0 animate-status-ping rounded-full bg-st-work opacity-60 motion-reduce:hidden" />
        )}
        <span className={mergeClassNames('relative inline-flex size-[7px] rounded-full', classes.dot)} />
      </span>
      {label ?? STATUS_PILL_TEXTS[state]}
    </span>
  );
}
