// The handle between two resizable panels. The caller owns the drag; the handle turns a second
// press within 500 ms into a double click and shows an optional tooltip after 300 ms of hovering,
// never while it is pressed (a drag then draws nothing of its own).
import { useEffect, useRef, useState, type ComponentPropsWithRef, type PointerEvent } from 'react';
import { mergeClassNames } from './mergeClassNames';

export const DOUBLE_PRESS_MS = 500;
export const RESIZE_TOOLTIP_DELAY_MS = 300;

export interface ResizeHandleProps extends Omit<ComponentPropsWithRef<'div'>, 'onDoubleClick'> {
  /** "vertical" resizes columns (the handle stands upright); "horizontal" resizes rows. */
  orientation?: 'vertical' | 'horizontal';
  appearance?: 'divider' | 'pill';
  ariaLabel?: string;
  valueNow?: number;
  valueMin?: number;
  valueMax?: number;
  tooltip?: string;
  onDoubleClick?: () => void;
}

export function ResizeHandle({
  orientation = 'vertical',
  appearance = 'divider',
  ariaLabel = 'Resize panel',
  valueNow,
  valueMin,
  valueMax,
  tooltip,
  onPointerDown,
  onPointerEnter,
  onPointerLeave,
  onDoubleClick,
  onKeyDown,
  className,
  ...props
}: ResizeHandleProps) {
  const lastPressAt = useRef<number | null>(null);
  const tooltipTimer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const [isTooltipShown, setIsTooltipShown] = useState(false);
  const isVertical = orientation === 'vertical';

  useEffect(
    () => () => {
      if (tooltipTimer.current !== null) clearTimeout(tooltipTimer.current);
    },
    [],
  );

  const hideTooltip = () => {
    if (tooltipTimer.current !== null) clearTimeout(tooltipTimer.current);
    tooltipTimer.current = null;
    setIsTooltipShown(false);
  };

  const handlePointerDown = (event: PointerEvent<HTMLDivElement>) => {
    hideTooltip();
    const now = performance.now();
    const previous = lastPressAt.current;
    if (onDoubleClick && previous !== null && now - previous <= DOUBLE_PRESS_MS) {
      lastPressAt.current = null;
      event.preventDefault();
      onDoubleClick();
      return;
    }
    lastPressAt.current = now;
    onPointerDown?.(event);
  };

  const handlePointerEnter = (event: PointerEvent<HTMLDivElement>) => {
    onPointerEnter?.(event);
    if (tooltip === undefined) return;
    if (tooltipTimer.current !== null) clearTimeout(tooltipTimer.current);
    tooltipTimer.current = setTimeout(() => setIsTooltipShown(true), RESIZE_TOOLTIP_DELAY_MS);
  };
  const handlePointerLeave = (event: PointerEvent<HTMLDivElement>) => {
    onPointerLeave?.(event);
    hideTooltip();
  };

  return (
    <div
      role="separator"
      data-slot="resize-handle"
      data-orientation={orientation}
      data-appearance={appearance}
      aria-orientation={orientation}
      aria-label={ariaLabel}
      aria-valuenow={valueNow}
      aria-valuemin={valueMin}
      aria-valuemax={valueMax}
      tabIndex={onKeyDown ? 0 : undefined}
      onKeyDown={onKeyDown}
      onPointerDown={handlePointerDown}
      onPointerEnter={handlePointerEnter}
      onPointerLeave={handlePointerLeave}
      className={mergeClassNames(
        'group/resize relative z-20 flex shrink-0 touch-none items-center justify-center outline-hidden select-none',
        isVertical ? 'h-full w-px cursor-col-resize' : 'h-px w-full cursor-row-resize',
        appearance === 'divider' && 'bg-border hover:bg-ring focus-visible:bg-ring active:bg-ring',
        // The hit area: 0.75 rem across the handle, centred on it.
        isVertical
          ? 'before:absolute before:inset-y-0 before:left-1/2 before:w-3 before:-translate-x-1/2'
          : 'before:absolute before:inset-x-0 before:top-1/2 before:h-3 before:-translate-y-1/2',
        appearance === 'pill' && (isVertical ? 'w-3' : 'h-3'),
        className,
      )}
      {...props}
    >
      {appearance === 'pill' && (
        <span
          aria-hidden="true"
          className={mergeClassNames(
            'pointer-events-none rounded-pill bg-faint opacity-0 transition-opacity duration-(--dur-fast)',
            'group-hover/resize:opacity-100 group-focus-visible/resize:opacity-100 group-focus-visible/resize:ring-2 group-focus-visible/resize:ring-ring group-active/resize:opacity-100',
            isVertical ? 'h-[50px] w-1' : 'h-1 w-[50px]',
          )}
        />
      )}
      {tooltip !== undefined && isTooltipShown && (
        <span
          role="tooltip"
          data-slot="resize-handle-tooltip"
          className={mergeClassNames(
            'pointer-events-none absolute z-30 rounded-md bg-foreground px-2 py-1 text-xs whitespace-nowrap text-background shadow-elev-2',
            isVertical ? 'top-1/2 left-full ml-2 -translate-y-1/2' : 'bottom-full left-1/2 mb-2 -translate-x-1/2',
          )}
        >
          {tooltip}
        </span>
      )}
    </div>
  );
}
