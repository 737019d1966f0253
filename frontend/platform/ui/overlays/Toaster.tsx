// The toast area: draws the newest toasts of the page-wide list as a stack that fans out while the
// user points at it or moves focus into it (and then holds every dismissal timer).
import { CircleAlert, CircleCheck, X } from 'lucide-react';
import { useCallback, useEffect, useLayoutEffect, useRef, useState, useSyncExternalStore, type CSSProperties } from 'react';
import { useTexts } from '../../i18n/useTexts';
import { Button } from '../Button';
import { mergeClassNames } from '../mergeClassNames';
import {
  dismissToast,
  getToasts,
  pauseToastTimers,
  resumeToastTimers,
  subscribeToToasts,
  TOAST_VISIBLE_LIMIT,
  type ToastRecord,
} from './toastStore';
import { toastStackLayout } from './toastLayout';

const TOAST_HOVER_BRIDGE_PX = 13;

function supportsManualPopover(element: HTMLElement): boolean {
  return typeof element.showPopover === 'function' && typeof element.hidePopover === 'function';
}

function ToastCard({
  record,
  depth,
  isExpanded,
  offsetPx,
  onHeight,
}: {
  record: ToastRecord;
  depth: number;
  isExpanded: boolean;
  offsetPx: number;
  onHeight: (id: number, height: number) => void;
}) {
  const { t } = useTexts('common');
  const ref = useRef<HTMLDivElement>(null);
  const [hasEntered, setHasEntered] = useState(false);
  const isBehind = !isExpanded && depth > 0;

  useLayoutEffect(() => {
    const element = ref.current;
    if (!element) return;
    onHeight(record.id, element.offsetHeight);
    if (typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver(() => onHeight(record.id, element.offsetHeight));
    observer.observe(element);
    return () => observer.disconnect();
  }, [record.id, onHeight]);

  useEffect(() => {
    const frame = requestAnimationFrame(() => setHasEntered(true));
    return () => cancelAnimationFrame(frame);
  }, []);

  const translateY = hasEntered ? -offsetPx : 16;
  const scale = isBehind ? 1 - 0.1 * depth : 1;
  const style: CSSProperties = {
    transform: `translateY(${translateY}px) scale(${scale})`,
    opacity: hasEntered ? 1 : 0,
    zIndex: TOAST_VISIBLE_LIMIT - depth,
  };

  const runAction = () => {
    record.action?.onClick();
    dismissToast(record.id);
  };

  // Not list items: each toast is a live region of its own (an alert or a status), which a list item cannot be.
  return (
    <div
      ref={ref}
      data-slot="toast"
      data-toast-kind={record.kind}
      role={record.kind === 'error' ? 'alert' : 'status'}
      aria-hidden={isBehind || undefined}
      style={style}
      className={mergeClassNames(
        'pointer-events-auto absolute inset-x-0 bottom-0 origin-bottom rounded-card border bg-popover p-3 text-sm text-popover-foreground shadow-elev-1',
        'transition-[transform,opacity] duration-500 ease-[cubic-bezier(.22,1,.36,1)] motion-reduce:transition-none',
        // The bridge below each toast keeps the area expanded while the pointer crosses the gap.
        'after:absolute after:inset-x-0 after:top-full after:h-(--toast-bridge) after:content-[""]',
        isBehind && 'pointer-events-none',
      )}
    >
      <div className={mergeClassNames('flex gap-2 pr-7 transition-opacity duration-500', isBehind && 'invisible opacity-0')}>
        {record.kind === 'error' ? (
          <CircleAlert aria-hidden className="mt-0.5 size-4 shrink-0 text-destructive" />
        ) : (
          <CircleCheck aria-hidden className="mt-0.5 size-4 shrink-0 text-success" />
        )}
        <div className="min-w-0 flex-1 leading-5">
          {/* Lines break between words; only a word wider than the toast breaks inside. */}
          <p className="font-medium break-words">{record.title}</p>
          {record.description && <p className="text-xs break-words text-muted-foreground">{record.description}</p>}
          {record.action && (
            <Button variant="outline" size="sm" className="mt-2" tabIndex={isBehind ? -1 : undefined} onClick={runAction}>
              {record.action.label}
            </Button>
          )}
        </div>
      </div>
      <Button
        variant="ghost"
        size="icon"
        aria-label={t('toasts.dismiss')}
        tabIndex={isBehind ? -1 : undefined}
        className={mergeClassNames('absolute top-2 right-2 size-7', isBehind && 'invisible')}
        onClick={() => dismissToast(record.id)}
      >
        <X />
      </Button>
    </div>
  );
}

export function Toaster() {
  const { t } = useTexts('common');
  const all = useSyncExternalStore(subscribeToToasts, getToasts, getToasts);
  const areaRef = useRef<HTMLElement>(null);
  const [isPointerInside, setPointerInside] = useState(false);
  const [isFocusInside, setFocusInside] = useState(false);
  const [heights, setHeights] = useState<ReadonlyMap<number, number>>(new Map());
  const isEmpty = all.length === 0;
  const isExpanded = !isEmpty && (isPointerInside || isFocusInside);

  // Newest first: index 0 is the front toast.
  const drawn = all.slice(-TOAST_VISIBLE_LIMIT).reverse();

  if (isEmpty && (isPointerInside || isFocusInside)) {
    setPointerInside(false);
    setFocusInside(false);
  }

  useEffect(() => {
    if (isExpanded) pauseToastTimers();
    else resumeToastTimers();
  }, [isExpanded]);
  useEffect(() => () => resumeToastTimers(), []);

  useLayoutEffect(() => {
    const area = areaRef.current;
    if (!area || !supportsManualPopover(area)) return;
    const isOpen = area.matches(':popover-open');
    if (!isEmpty && !isOpen) area.showPopover();
    if (isEmpty && isOpen) area.hidePopover();
  }, [isEmpty]);

  const onHeight = useCallback((id: number, height: number) => {
    setHeights((current) => (current.get(id) === height ? current : new Map(current).set(id, height)));
  }, []);

  const layout = toastStackLayout(
    drawn.map((record) => heights.get(record.id)),
    isExpanded,
  );

  return (
    <section
      ref={areaRef}
      aria-label={t('toasts.areaLabel')}
      data-slot="toaster"
      data-expanded={isExpanded || undefined}
      popover="manual"
      style={{ height: layout.areaHeight, ['--toast-bridge' as string]: `${TOAST_HOVER_BRIDGE_PX}px` }}
      className={mergeClassNames(
        // Without manual popovers this stays a fixed layer above the page (below modal dialogs).
        'pointer-events-none fixed inset-auto right-3 bottom-3 left-3 z-50 m-0 overflow-visible border-0 bg-transparent p-0',
        'sm:left-auto sm:w-80',
      )}
      onPointerEnter={() => setPointerInside(true)}
      onPointerLeave={() => setPointerInside(false)}
      onFocus={() => setFocusInside(true)}
      onBlur={(event) => {
        if (!event.currentTarget.contains(event.relatedTarget)) setFocusInside(false);
      }}
    >
      <div className="relative size-full">
        {drawn.map((record, depth) => (
          <ToastCard
            key={record.id}
            record={record}
            depth={depth}
            isExpanded={isExpanded}
            offsetPx={layout.offsets[depth] ?? 0}
            onHeight={onHeight}
          />
        ))}
      </div>
    </section>
  );
}
