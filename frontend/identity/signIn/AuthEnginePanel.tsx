// The decorative picture beside the sign-in pages: a small reconciliation graph whose datasets
// are read one after another, with a sample of the rows of the one being read. Hidden from
// assistive technology; it carries no information the page needs.
import { Fragment, useEffect, useState, type ComponentPropsWithRef, type CSSProperties } from 'react';
import { usePrefersReducedMotion } from '../../platform/appearance';
import { Badge, StatusPill, mergeClassNames } from '../../platform/ui';
import {
  ACTIVE_EDGES,
  CANVAS_HEIGHT,
  CANVAS_WIDTH,
  DATASET_SAMPLES,
  DATASET_STEPS,
  NODE_HEIGHT,
  NODE_WIDTH,
  PANEL_CAPTION,
  PANEL_HEADER,
  READING_MS,
  SCENE_EDGES,
  SCENE_NODES,
  STEP_INTERVAL_MS,
  type DatasetName,
  type DatasetSample,
} from './engineScene';

const LAST_STEP = DATASET_STEPS.length - 1;

/** The dataset being read and whether its reading is still under way. */
function useEngineSteps(reducedMotion: boolean): { dataset: DatasetName; reading: boolean } {
  const [step, setStep] = useState(0);
  const [reading, setReading] = useState(true);

  useEffect(() => {
    if (reducedMotion) return undefined;
    const readingTimer = window.setTimeout(() => setReading(false), READING_MS);
    const stepTimer =
      step < LAST_STEP
        ? window.setTimeout(() => {
            setStep(step + 1);
            setReading(true);
          }, STEP_INTERVAL_MS)
        : undefined;
    return () => {
      window.clearTimeout(readingTimer);
      if (stepTimer !== undefined) window.clearTimeout(stepTimer);
    };
  }, [step, reducedMotion]);

  if (reducedMotion) return { dataset: DATASET_STEPS[LAST_STEP] ?? 'ds_authorizations', reading: false };
  return { dataset: DATASET_STEPS[step] ?? 'ds_authorizations', reading };
}

/** Lets a long node name break after each "_". */
function breakableName(name: string) {
  const parts = name.split('_');
  return parts.map((part, index) => (
    <Fragment key={index}>
      {part}
      {index < parts.length - 1 && (
        <>
          _<wbr />
        </>
      )}
    </Fragment>
  ));
}

// The canvas is laid out in its own units (one unit a pixel) and the whole drawing, cards and
// their text included, is scaled: 80 % below the extra-large breakpoint, full size from it on. The
// outer box takes the scaled size so that what follows sits below the drawing.
const CANVAS_BOX_CLASSES =
  '[--engine-scale:0.8] xl:[--engine-scale:1] h-[calc(var(--engine-canvas-height)*var(--engine-scale))] w-[calc(var(--engine-canvas-width)*var(--engine-scale))]';

function EngineGraph({ dataset, animate }: { dataset: DatasetName; animate: boolean }) {
  return (
    <div
      data-slot="auth-engine-graph"
      className={mergeClassNames('relative mx-auto shrink-0', CANVAS_BOX_CLASSES)}
      style={{ '--engine-canvas-width': `${CANVAS_WIDTH}px`, '--engine-canvas-height': `${CANVAS_HEIGHT}px` } as CSSProperties}
    >
      <div className="absolute top-0 left-0 origin-top-left scale-(--engine-scale)" style={{ width: CANVAS_WIDTH, height: CANVAS_HEIGHT }}>
        <svg viewBox={`0 0 ${CANVAS_WIDTH} ${CANVAS_HEIGHT}`} className="absolute inset-0 size-full overflow-visible" fill="none">
          {SCENE_EDGES.map((edge, index) => (
            <path key={index} d={edge.path} strokeWidth={1.5} strokeLinecap="round" className="stroke-border-strong" />
          ))}
          {ACTIVE_EDGES[dataset].map((index) => {
            const edge = SCENE_EDGES[index];
            if (!edge) return null;
            return (
              <path
                key={`${dataset}-${index}`}
                data-active-edge={index}
                d={edge.path}
                strokeWidth={1.5}
                strokeLinecap="round"
                strokeDasharray={edge.length}
                strokeDashoffset={animate ? edge.length : 0}
                className="stroke-primary"
              >
                {animate && <animate attributeName="stroke-dashoffset" from={edge.length} to={0} dur="0.9s" fill="freeze" />}
              </path>
            );
          })}
        </svg>
        {SCENE_NODES.map((node) => {
          const active = node.name === dataset;
          return (
            <div
              key={node.name}
              data-node={node.name}
              data-active={active || undefined}
              className={mergeClassNames(
                'absolute flex flex-col justify-between rounded-md border border-border bg-card px-2 py-1.5 text-card-foreground shadow-sm',
                'transition-[opacity,border-color,box-shadow] duration-500',
                active ? 'border-primary shadow-[0_0_0_3px_hsl(var(--primary)/0.18),0_0_18px_hsl(var(--primary)/0.25)]' : 'opacity-60',
              )}
              style={{ left: node.x, top: node.y, width: NODE_WIDTH, height: NODE_HEIGHT }}
            >
              <span className="text-[9px] font-semibold tracking-wider text-muted-foreground uppercase">{node.kind}</span>
              <span className="font-mono text-[11px] leading-tight font-medium break-words">{breakableName(node.name)}</span>
              <span className="flex items-center justify-between text-[10px] text-muted-foreground">
                {node.detail}
                <span className="size-1.5 rounded-full bg-st-done" />
              </span>
            </div>
          );
        })}
      </div>
    </div>
  );
}

function DatasetCard({ sample, animate }: { sample: DatasetSample; animate: boolean }) {
  return (
    <div
      data-slot="auth-engine-dataset"
      data-dataset={sample.name}
      className={mergeClassNames(
        'rounded-lg border border-border bg-card p-3 text-card-foreground shadow-sm',
        animate && 'starting:opacity-0 transition-opacity duration-500',
      )}
    >
      <div className="mb-1 flex items-center gap-2">
        <span className="font-mono text-sm font-semibold">{sample.name}</span>
        <Badge variant="secondary">data</Badge>
      </div>
      <p className="mb-2 text-xs text-muted-foreground">{sample.note}</p>
      <table className="w-full font-mono text-[11px]">
        <thead>
          <tr>
            {sample.columns.map((column) => (
              <th key={column.name} className={mergeClassNames('px-1.5 py-1 font-medium text-muted-foreground', column.numeric ? 'text-right' : 'text-left')}>
                {column.name}
              </th>
            ))}
          </tr>
        </thead>
        <tbody>
          {sample.rows.map((row) => (
            <tr key={row.join('|')} className="border-t border-border">
              {row.map((cell, index) => {
                const column = sample.columns[index];
                return (
                  <td
                    key={index}
                    className={mergeClassNames(
                      'px-1.5 py-1',
                      column?.numeric ? 'text-right tabular-nums' : 'text-left',
                      column?.key ? 'text-foreground' : 'text-muted-foreground',
                    )}
                  >
                    {cell}
                  </td>
                );
              })}
            </tr>
          ))}
        </tbody>
      </table>
      <div className="mt-2 flex items-center justify-between text-[11px] text-muted-foreground">
        <span>{sample.footer}</span>
        <Badge variant="default">synthetic sample</Badge>
      </div>
    </div>
  );
}

export type AuthEnginePanelProps = ComponentPropsWithRef<'div'>;

export function AuthEnginePanel({ className, ...props }: AuthEnginePanelProps) {
  const reducedMotion = usePrefersReducedMotion();
  const { dataset, reading } = useEngineSteps(reducedMotion);
  return (
    <div
      aria-hidden="true"
      data-slot="auth-engine-panel"
      className={mergeClassNames(
        'relative flex h-full flex-col justify-center-safe gap-4 overflow-hidden p-6 xl:gap-5 xl:px-8 xl:py-10',
        'bg-[radial-gradient(hsl(var(--border))_1px,transparent_1px)] [background-size:16px_16px]',
        className,
      )}
      {...props}
    >
      <div className="pointer-events-none absolute inset-0 bg-[radial-gradient(ellipse_at_center,transparent_45%,hsl(var(--sunken))_100%)]" />
      <div className="relative flex items-center justify-between">
        <span className="font-mono text-xs text-muted-foreground">{PANEL_HEADER}</span>
        {reading ? <StatusPill state="working" label="Reading" /> : <StatusPill state="done" />}
      </div>
      <div className="relative">
        <EngineGraph dataset={dataset} animate={!reducedMotion} />
      </div>
      <div className="relative">
        <DatasetCard key={dataset} sample={DATASET_SAMPLES[dataset]} animate={!reducedMotion} />
      </div>
      <p className="relative text-[11px] leading-relaxed text-muted-foreground">{PANEL_CAPTION}</p>
    </div>
  );
}
