// The usage chart: one bar per bucket on a fixed 720 × 220 canvas, the scale's top and zero on the
// left, labels under some bars; each day's bar opens that day by hour.
import type { KeyboardEvent } from 'react';
import { useFormatters } from '../../../platform/i18n';
import { CHART_BASELINE, CHART_HEIGHT, CHART_WIDTH, usageChartGeometry, type UsageBucket } from './inferenceUsage';

export interface UsageChartProps {
  series: readonly UsageBucket[];
  granularity: 'day' | 'hour';
  onOpenDay: (day: string) => void;
}

export function UsageChart({ series, granularity, onOpenDay }: UsageChartProps) {
  const formatters = useFormatters();
  const { maximum, bars } = usageChartGeometry(series, granularity);
  const pressKey = (event: KeyboardEvent, day: string) => {
    if (event.key !== 'Enter' && event.key !== ' ') return;
    event.preventDefault();
    onOpenDay(day);
  };
  return (
    <div className="overflow-x-auto">
      <svg
        viewBox={`0 0 ${CHART_WIDTH} ${CHART_HEIGHT}`}
        // Day bars are buttons, which an image may not hold: the day chart is a group.
        role={granularity === 'day' ? 'group' : 'img'}
        aria-label={`Inference tokens by ${granularity}`}
        className="h-auto w-full min-w-[36rem] text-muted-foreground"
      >
        <line x1={0} x2={CHART_WIDTH} y1={CHART_BASELINE} y2={CHART_BASELINE} stroke="currentColor" strokeOpacity={0.4} />
        <text x={0} y={11} fontSize={11} fill="currentColor">
          {formatters.compactNumber(maximum)}
        </text>
        <text x={0} y={180} fontSize={11} fill="currentColor">
          0
        </text>
        {bars.map((bar) => {
          const title = `${formatters.dateTime(bar.bucket, { timeZone: 'UTC' })}: ${formatters.number(bar.totalTokens)} tokens`;
          const rectangle = (
            <rect x={bar.x} y={bar.y} width={bar.width} height={bar.height} rx={2} className="fill-primary">
              <title>{title}</title>
            </rect>
          );
          const day = bar.bucket.slice(0, 10);
          return (
            <g key={bar.bucket}>
              {granularity === 'day' ? (
                <g
                  role="button"
                  tabIndex={0}
                  aria-label={`View hourly usage for ${formatters.date(day)}`}
                  className="group cursor-pointer outline-none"
                  onClick={() => onOpenDay(day)}
                  onKeyDown={(event) => pressKey(event, day)}
                >
                  {/* The whole slot answers the pointer, so short bars are easy to hit; it draws the focus ring. */}
                  <rect
                    x={bar.x}
                    y={1}
                    width={bar.width}
                    height={CHART_BASELINE - 1}
                    rx={2}
                    strokeWidth={2}
                    className="fill-transparent stroke-transparent group-hover:fill-muted/60 group-focus-visible:stroke-ring"
                  />
                  {rectangle}
                </g>
              ) : (
                rectangle
              )}
              {bar.label === null ? null : (
                <text x={bar.labelX} y={207} fontSize={11} textAnchor="middle" fill="currentColor">
                  {bar.label}
                </text>
              )}
            </g>
          );
        })}
      </svg>
    </div>
  );
}
