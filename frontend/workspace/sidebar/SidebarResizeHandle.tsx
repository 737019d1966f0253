// The handle on the sidebar's right edge. A drag previews the width once per animation frame by
// writing it straight to the column, its spacer and the inset variable, so no row re-renders; the
// layout state changes only on release. From the rail a drag reveals the column; a click does not.
import { useEffect, useRef, type KeyboardEvent, type PointerEvent } from 'react';
import { useTexts } from '../../platform/i18n';
import { ResizeHandle } from '../../platform/ui';
import { MAX_SIDEBAR_WIDTH, MIN_SIDEBAR_WIDTH } from '../layout/workspaceLayout';
import { useWorkspaceLayout } from '../layout/workspaceLayoutContext';

/** How far the pointer moves before a press becomes a drag. */
export const SIDEBAR_DRAG_THRESHOLD_PX = 4;
const KEY_STEP_PX = 8;
const SHIFT_KEY_STEP_PX = 32;

export interface SidebarGeometryWriter {
  /** Writes a width to the column, the spacer and the inset. */
  preview: (width: number) => void;
  /** Writes what the layout state says, undoing a preview. */
  restore: () => void;
  /** Switches the width transition off while a drag runs. */
  setDragging: (isDragging: boolean) => void;
}

export interface SidebarResizeHandleProps {
  geometry: SidebarGeometryWriter;
}

interface Press {
  pointerId: number;
  startX: number;
  latestX: number;
  wasCollapsed: boolean;
  isDragging: boolean;
  frame: number | null;
  element: HTMLElement;
  stop: () => void;
}

// Pointer capture keeps the drag's events on the handle; a platform without it (a test page) still
// gets them from the window listeners.
function capturePointer(element: HTMLElement, pointerId: number): void {
  try {
    element.setPointerCapture(pointerId);
  } catch {
    // No capture: the window listeners follow the pointer.
  }
}

function releasePointer(element: HTMLElement, pointerId: number): void {
  try {
    if (element.hasPointerCapture(pointerId)) element.releasePointerCapture(pointerId);
  } catch {
    // Nothing was captured.
  }
}

/** The keyboard target of a key on the handle, from the stored width; null for other keys. */
export function sidebarKeyTarget(key: string, shiftKey: boolean, width: number): number | null {
  const step = shiftKey ? SHIFT_KEY_STEP_PX : KEY_STEP_PX;
  switch (key) {
    case 'ArrowLeft':
      return width - step;
    case 'ArrowRight':
      return width + step;
    case 'Home':
      return MIN_SIDEBAR_WIDTH;
    case 'End':
      return MAX_SIDEBAR_WIDTH;
    default:
      return null;
  }
}

export function SidebarResizeHandle({ geometry }: SidebarResizeHandleProps) {
  const { t } = useTexts('sidebar');
  const layout = useWorkspaceLayout();
  const press = useRef<Press | null>(null);
  const { sidebarCollapsed, sidebarWidth } = layout;

  useEffect(() => () => press.current?.stop(), []);

  const previewAt = (x: number) => {
    const decision = layout.previewSidebarDrag(x);
    geometry.preview(decision.kind === 'collapse' ? MIN_SIDEBAR_WIDTH : decision.width);
  };

  const onPointerDown = (event: PointerEvent<HTMLDivElement>) => {
    if (event.button !== 0 || press.current) return;
    event.preventDefault();
    const element = event.currentTarget;
    capturePointer(element, event.pointerId);

    const onMove = (move: globalThis.PointerEvent) => {
      const current = press.current;
      if (!current || move.pointerId !== current.pointerId) return;
      current.latestX = move.clientX;
      if (!current.isDragging) {
        if (Math.abs(move.clientX - current.startX) < SIDEBAR_DRAG_THRESHOLD_PX) return;
        current.isDragging = true;
        if (current.wasCollapsed) layout.revealSidebarForDrag();
        geometry.setDragging(true);
      }
      current.frame ??= requestAnimationFrame(() => {
        current.frame = null;
        previewAt(current.latestX);
      });
    };
    const onUp = (up: globalThis.PointerEvent) => {
      const current = press.current;
      if (!current || up.pointerId !== current.pointerId) return;
      current.stop();
      if (current.wasCollapsed && !current.isDragging) {
        geometry.restore();
        return;
      }
      // A drag that started on the rail reveals the column; it does not collapse it again.
      const x = current.wasCollapsed ? Math.max(MIN_SIDEBAR_WIDTH, up.clientX) : up.clientX;
      previewAt(x);
      layout.commitSidebarDrag(x);
      geometry.restore();
    };
    const onCancel = (cancel: globalThis.PointerEvent) => {
      const current = press.current;
      if (!current || cancel.pointerId !== current.pointerId) return;
      current.stop();
      layout.cancelSidebarDrag(current.wasCollapsed);
      geometry.restore();
    };

    press.current = {
      pointerId: event.pointerId,
      startX: event.clientX,
      latestX: event.clientX,
      wasCollapsed: sidebarCollapsed,
      isDragging: false,
      frame: null,
      element,
      stop() {
        if (this.frame !== null) cancelAnimationFrame(this.frame);
        this.frame = null;
        window.removeEventListener('pointermove', onMove);
        window.removeEventListener('pointerup', onUp);
        window.removeEventListener('pointercancel', onCancel);
        releasePointer(element, this.pointerId);
        geometry.setDragging(false);
        press.current = null;
      },
    };
    window.addEventListener('pointermove', onMove);
    window.addEventListener('pointerup', onUp);
    window.addEventListener('pointercancel', onCancel);
  };

  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    const target = sidebarKeyTarget(event.key, event.shiftKey, sidebarWidth);
    if (target === null) return;
    event.preventDefault();
    layout.dragSidebarTo(target);
  };

  return (
    <ResizeHandle
      data-testid="sidebar-resize-handle"
      appearance="pill"
      orientation="vertical"
      ariaLabel={t('resize.label')}
      tooltip={sidebarCollapsed ? t('resize.openOrDrag') : t('resize.drag')}
      valueNow={sidebarWidth}
      valueMin={MIN_SIDEBAR_WIDTH}
      valueMax={MAX_SIDEBAR_WIDTH}
      onPointerDown={onPointerDown}
      onKeyDown={onKeyDown}
      onDoubleClick={() => layout.setSidebarCollapsed(!sidebarCollapsed)}
      className="absolute inset-y-0 -right-1.5 z-20 w-3"
    />
  );
}
