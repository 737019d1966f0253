// The year of token use as a calendar: a column per week (or one bar per week), each cell coloured
// by its share of the largest, one cell in the tab order and the arrow keys moving between cells.
import { useMemo, useRef, useState, type KeyboardEvent } from 'react';
import { useFormatters, useTexts } from '../../../platform/i18n';
import { mergeClassNames, FOCUS_RING_CLASSES } from '../../../platform/ui';
import {
  TOKEN_ACTIVITY_LEVELS,
  tokenActivityColumns,
  tokenActivityLevel,
  tokenActivityMove,
  type TokenActivityCell,
  type TokenActivityView,
  type TokenUsage,
} from './personalTokenUsage';

export interface TokenActivityCalendarProps {
  usage: TokenUsage;
  view: TokenActivityView;
}

export function TokenActivityCalendar({ usage, view }: TokenActivityCalendarProps) {
  const { t } = useTexts('settings');
  const formatters = useFormatters();
  const columns = useMemo(() => tokenActivityColumns(usage.days, view), [usage.days, view]);
  const cells = useMemo(() => columns.flatMap((column) => column.cells), [columns]);
  const indexOf = useMemo(() => new Map(cells.map((cell, index) => [cell.start, index])), [cells]);
  const maximum = Math.max(0, ...cells.map((cell) => cell.value));
  const dayFormat = useMemo(() => new Intl.DateTimeFormat(formatters.locale, { month: 'short', day: 'numeric', year: 'numeric', timeZone: 'UTC' }), [formatters.locale]);
  const monthFormat = useMemo(() => new Intl.DateTimeFormat(formatters.locale, { month: 'short', timeZone: 'UTC' }), [formatters.locale]);
  const cellText = (cell: TokenActivityCell) =>
    t('tokenActivity.cell', {
      date: dayFormat.format(new Date(`${cell.start}T00:00:00.000Z`)),
      end: dayFormat.format(new Date(`${cell.end}T00:00:00.000Z`)),
      tokens: formatters.number(cell.value),
    });

  const [focused, setFocused] = useState(() => cells.at(-1)?.start ?? '');
  const [shown, setShown] = useState<string | null>(null);
  const buttons = useRef(new Map<string, HTMLButtonElement>());
  const hint = usage.lifetimeTokens === 0 ? t('tokenActivity.empty') : t(`tokenActivity.${view}Hint`);

  const choose = (cell: TokenActivityCell) => {
    setFocused(cell.start);
    setShown(cellText(cell));
  };
  const move = (event: KeyboardEvent, index: number) => {
    const target = tokenActivityMove(event.key, index, cells.length, view);
    if (target === null) return;
    event.preventDefault();
    const cell = cells[target];
    if (cell === undefined) return;
    choose(cell);
    buttons.current.get(cell.start)?.focus();
  };

  return (
    <div className="flex flex-col gap-2">
      <div className="overflow-x-auto pb-1">
        <div className="flex w-max gap-[3px]" role="group" aria-label={t('tokenActivity.activity')}>
          {columns.map((column) => (
            <div key={column.cells[0]?.start} className="flex flex-col gap-[3px]">
              <div className={mergeClassNames('grid gap-[3px]', view === 'weekly' ? 'grid-rows-1' : 'grid-rows-7')}>
                {column.cells.map((cell) => {
                  const cellIndex = indexOf.get(cell.start) ?? 0;
                  const text = cellText(cell);
                  return (
                    <button
                      key={cell.start}
                      ref={(element) => {
                        if (element) buttons.current.set(cell.start, element);
                        else buttons.current.delete(cell.start);
                      }}
                      type="button"
                      aria-label={text}
                      title={text}
                      tabIndex={cell.start === focused ? 0 : -1}
                      style={view === 'weekly' ? undefined : { gridRowStart: cell.row + 1 }}
                      className={mergeClassNames(
                        'rounded-[2px]',
                        FOCUS_RING_CLASSES,
                        view === 'weekly' ? 'h-[6.4rem] w-3' : 'size-3',
                        TOKEN_ACTIVITY_LEVELS[tokenActivityLevel(cell.value, maximum)],
                      )}
                      onMouseEnter={() => setShown(text)}
                      onFocus={() => choose(cell)}
                      onClick={() => choose(cell)}
                      onKeyDown={(event) => move(event, cellIndex)}
                    />
                  );
                })}
              </div>
              <span aria-hidden="true" className="h-4 w-3 overflow-visible text-[10px] whitespace-nowrap text-muted-foreground">
                {column.startsMonth === null ? '' : monthFormat.format(new Date(`${column.startsMonth}-01T00:00:00.000Z`))}
              </span>
            </div>
          ))}
        </div>
      </div>
      <p aria-live="polite" className="min-h-5 text-sm">
        {shown ?? hint}
      </p>
      <div className="flex flex-wrap items-center justify-between gap-2 text-xs text-muted-foreground">
        <span>{t('tokenActivity.timeZone', { timeZone: usage.timeZone })}</span>
        <span className="flex items-center gap-1">
          {t('tokenActivity.less')}
          {TOKEN_ACTIVITY_LEVELS.map((level) => (
            <span key={level} aria-hidden="true" className={mergeClassNames('size-3 rounded-[2px]', level)} />
          ))}
          {t('tokenActivity.more')}
        </span>
      </div>
      <p className="text-xs text-muted-foreground">{t('tokenActivity.recordedOnly')}</p>
    </div>
  );
}
