// The effort slider: one step per offered level. A press captures the pointer and picks the level
// under it, dragging keeps picking; the arrows, Home and End move between levels, and no key press
// reaches the menu around it (Escape still closes the menu).
import { useRef, type KeyboardEvent, type PointerEvent } from 'react';
import { useTexts } from '../../platform/i18n';
import { mergeClassNames } from '../../platform/ui';
import type { AgentRunEffort } from '../runs/agentRunTypes';
import { effortIndexAtPointer, effortIndexForKey } from './effort';

export interface EffortSliderProps {
  levels: readonly AgentRunEffort[];
  value: AgentRunEffort;
  disabled: boolean;
  onChange: (level: AgentRunEffort) => void;
}

export function EffortSlider({ levels, value, disabled, onChange }: EffortSliderProps) {
  const { t } = useTexts('chat');
  const trackRef = useRef<HTMLDivElement>(null);
  const index = Math.max(0, levels.indexOf(value));
  const count = levels.length;
  const position = count > 1 ? index / (count - 1) : 0;
  const label = (level: AgentRunEffort) => t(`composerControls.efforts.${level}.label`);

  const pick = (next: number) => {
    const level = levels[next];
    if (level !== undefined && next !== index) onChange(level);
  };
  const pickAtPointer = (event: PointerEvent<HTMLDivElement>) => {
    const rect = trackRef.current?.getBoundingClientRect();
    if (rect) pick(effortIndexAtPointer(event.clientX, { left: rect.left, width: rect.width }, count));
  };
  const onPointerDown = (event: PointerEvent<HTMLDivElement>) => {
    if (disabled || event.button !== 0) return;
    event.currentTarget.setPointerCapture(event.pointerId);
    event.currentTarget.focus();
    pickAtPointer(event);
  };
  const onPointerMove = (event: PointerEvent<HTMLDivElement>) => {
    if (disabled) return;
    if ((event.buttons & 1) === 1 || event.currentTarget.hasPointerCapture(event.pointerId)) pickAtPointer(event);
  };
  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if (event.key === 'Escape' || event.key === 'Tab') return;
    event.stopPropagation();
    if (disabled) return;
    const next = effortIndexForKey(event.key, index, count);
    if (next === null) return;
    event.preventDefault();
    pick(next);
  };

  return (
    <div
      role="slider"
      tabIndex={disabled ? -1 : 0}
      aria-label={t('composerControls.effortLabel')}
      aria-valuemin={0}
      aria-valuemax={Math.max(0, count - 1)}
      aria-valuenow={index}
      aria-valuetext={`${label(value)}: ${t(`composerControls.efforts.${value}.description`)}`}
      aria-disabled={disabled || undefined}
      data-slot="effort-slider"
      data-testid="effort-slider"
      onPointerDown={onPointerDown}
      onPointerMove={onPointerMove}
      onKeyDown={onKeyDown}
      className={mergeClassNames(
        'relative flex h-6 touch-none items-center rounded-full outline-none select-none focus-visible:ring-2 focus-visible:ring-ring',
        disabled ? 'cursor-not-allowed opacity-60' : 'cursor-pointer',
      )}
    >
      <div ref={trackRef} className="relative mx-2 h-1.5 flex-1 rounded-full bg-muted">
        <div className="absolute inset-y-0 left-0 rounded-full bg-primary" style={{ width: `${String(position * 100)}%` }} />
        {levels.map((level, step) => (
          <span
            key={level}
            title={label(level)}
            className={mergeClassNames(
              'absolute top-1/2 size-1.5 -translate-x-1/2 -translate-y-1/2 rounded-full',
              step <= index ? 'bg-primary-foreground/80' : 'bg-muted-foreground/50',
            )}
            style={{ left: `${String(count > 1 ? (step / (count - 1)) * 100 : 0)}%` }}
          />
        ))}
        <span
          aria-hidden="true"
          className="absolute top-1/2 size-4 -translate-x-1/2 -translate-y-1/2 rounded-full border-2 border-primary bg-background shadow-elev-1"
          style={{ left: `${String(position * 100)}%` }}
        />
      </div>
    </div>
  );
}
