// The platform's day picker in the design system's look; single or range selection and every
// other option pass through.
import { ChevronLeftIcon, ChevronRightIcon } from 'lucide-react';
import { useEffect, useRef, type ComponentProps } from 'react';
import { DayPicker, type ChevronProps, type DayButtonProps } from 'react-day-picker';
import { BUTTON_VARIANTS } from './Button';
import { FOCUS_RING_CLASSES } from './focusRing';
import { mergeClassNames } from './mergeClassNames';

export type CalendarProps = ComponentProps<typeof DayPicker>;

function CalendarChevron({ orientation, className }: ChevronProps) {
  const Icon = orientation === 'left' ? ChevronLeftIcon : ChevronRightIcon;
  return <Icon className={mergeClassNames('size-4', className)} aria-hidden="true" />;
}

/** The classes of one day, from its modifiers: range ends and single picks filled, the middle tinted. */
export function calendarDayClasses(modifiers: DayButtonProps['modifiers']): string {
  const isRangeMiddle = modifiers.range_middle === true && modifiers.range_start !== true && modifiers.range_end !== true;
  const isFilled = modifiers.selected === true && !isRangeMiddle;
  return mergeClassNames(
    'inline-flex size-8 cursor-pointer items-center justify-center rounded-sm text-11 font-normal tabular-nums text-foreground',
    FOCUS_RING_CLASSES,
    'hover:bg-secondary-hover focus-visible:outline-offset-1',
    modifiers.today === true && !isFilled && 'font-semibold text-primary-ink',
    modifiers.outside === true && 'text-faint',
    isRangeMiddle && 'rounded-none bg-primary/15 text-primary-ink hover:bg-primary/25',
    isFilled && 'bg-primary text-primary-foreground hover:bg-primary-hover',
    modifiers.disabled === true && 'cursor-not-allowed text-faint/40 hover:bg-transparent',
  );
}

function CalendarDayButton({ day, modifiers, className, ...props }: DayButtonProps) {
  const ref = useRef<HTMLButtonElement>(null);
  // Keyboard moves in the grid focus the day that becomes the focused one.
  useEffect(() => {
    if (modifiers.focused) ref.current?.focus();
  }, [modifiers.focused]);
  return <button ref={ref} data-slot="calendar-day" data-day={day.isoDate} className={mergeClassNames(calendarDayClasses(modifiers), className)} {...props} />;
}

export function Calendar({ className, classNames, showOutsideDays = true, components, ...props }: CalendarProps) {
  return (
    <DayPicker
      data-slot="calendar"
      showOutsideDays={showOutsideDays}
      className={mergeClassNames('w-fit p-3 text-foreground', className)}
      classNames={{
        months: 'relative flex flex-col gap-4 sm:flex-row',
        month: 'flex flex-col gap-3',
        nav: 'absolute inset-x-0 top-0 flex items-center justify-between',
        button_previous: mergeClassNames(BUTTON_VARIANTS({ variant: 'ghost', size: 'icon' }), 'size-7'),
        button_next: mergeClassNames(BUTTON_VARIANTS({ variant: 'ghost', size: 'icon' }), 'size-7'),
        month_caption: 'flex h-7 items-center justify-center',
        caption_label: 'text-xs font-medium',
        month_grid: 'border-collapse',
        weekdays: '',
        weekday: 'size-8 p-0 text-11 font-normal text-muted-foreground',
        week: '',
        day: 'p-0 text-center',
        hidden: 'invisible',
        ...classNames,
      }}
      components={{ Chevron: CalendarChevron, DayButton: CalendarDayButton, ...components }}
      {...props}
    />
  );
}
