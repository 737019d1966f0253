// The divider between the chat and the panel. A drag previews each position by writing only the
// share's custom property (at most once per animation frame, against the box measured when the
// drag started) and commits once on release, against the box measured again; keys and a double
// click commit at once.
import { useEffect, useRef, type KeyboardEvent, type PointerEvent } from 'react';
import { useTexts } from '../../platform/i18n';
import { mergeClassNames, ResizeHandle } from '../../platform/ui';
import { useWorkspaceSplit } from './workspaceSplitContext';
import { useWorkspaceLayout } from './workspaceLayoutContext';
import { DIVIDER_KEY_STEP, dividerPosition } from './workspaceLayout';
import { CHAT_SHARE_PROPERTY, chatShareValue } from './workspaceSplitStyles';

export const DIVIDER_TEST_ID = 'chat-contextual-resize-handle';

interface Drag {
  pointerId: number;
  handle: HTMLElement;
  box: DOMRect;
  lastX: number | null;
  appliedX: number | null;
  frame: number | null;
  stop: () => void;
}

export function WorkspaceSplitDivider() {
  const { t } = useTexts('common');
  const layout = useWorkspaceLayout();
  const { rootRef, chatPosition, setResizing } = useWorkspaceSplit();
  const drag = useRef<Drag | null>(null);

  // A divider removed mid-drag (the panel hidden elsewhere) leaves no listener or frame behind.
  useEffect(() => () => drag.current?.stop(), []);

  const writeShare = (root: HTMLElement, pointerX: number, box: DOMRect) => {
    const decision = layout.previewChatContextualDrag(pointerX, box.left, box.width, chatPosition);
    root.style.setProperty(CHAT_SHARE_PROPERTY, chatShareValue(decision.chatRatio));
  };

  const onPointerDown = (event: PointerEvent<HTMLDivElement>) => {
    const root = rootRef.current;
    if (event.button !== 0 || root === null || drag.current !== null) return;
    event.preventDefault();
    const handle = event.currentTarget;
    try {
      handle.setPointerCapture(event.pointerId);
    } catch {
      // A pointer that is already gone cannot be captured; the window listeners still follow it.
    }

    const onMove = (move: globalThis.PointerEvent) => {
      const current = drag.current;
      if (current === null || move.pointerId !== current.pointerId) return;
      current.lastX = move.clientX;
      current.frame ??= requestAnimationFrame(() => {
        current.frame = null;
        if (current.lastX === null) return;
        writeShare(root, current.lastX, current.box);
        current.appliedX = current.lastX;
      });
    };
    const onEnd = (end: globalThis.PointerEvent) => {
      const current = drag.current;
      if (current === null || end.pointerId !== current.pointerId) return;
      // A cancelled pointer reports no position of its own.
      const x = (end.type === 'pointerup' ? end.clientX : null) ?? current.lastX ?? current.appliedX;
      current.stop();
      if (x !== null) {
        const box = root.getBoundingClientRect();
        writeShare(root, x, box);
        layout.commitChatContextualDrag(x, box.left, box.width, chatPosition);
      }
    };
    const stop = () => {
      const current = drag.current;
      if (current === null) return;
      drag.current = null;
      if (current.frame !== null) cancelAnimationFrame(current.frame);
      window.removeEventListener('pointermove', onMove);
      window.removeEventListener('pointerup', onEnd);
      window.removeEventListener('pointercancel', onEnd);
      if (current.handle.hasPointerCapture(current.pointerId)) current.handle.releasePointerCapture(current.pointerId);
      setResizing(false);
    };

    drag.current = { pointerId: event.pointerId, handle, box: root.getBoundingClientRect(), lastX: null, appliedX: null, frame: null, stop };
    window.addEventListener('pointermove', onMove);
    window.addEventListener('pointerup', onEnd);
    window.addEventListener('pointercancel', onEnd);
    setResizing(true);
  };

  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    const root = rootRef.current;
    if (root === null || !['ArrowLeft', 'ArrowRight', 'Home', 'End'].includes(event.key)) return;
    event.preventDefault();
    const box = root.getBoundingClientRect();
    const current = dividerPosition(layout.chatRatio, box.left, box.width, chatPosition);
    const x =
      event.key === 'Home'
        ? box.left
        : event.key === 'End'
          ? box.left + box.width
          : current + (event.key === 'ArrowLeft' ? -DIVIDER_KEY_STEP : DIVIDER_KEY_STEP);
    layout.commitChatContextualDrag(x, box.left, box.width, chatPosition);
  };

  const onDoubleClick = () => {
    layout.toggleChatContextualSize(rootRef.current?.getBoundingClientRect().width ?? 0);
  };

  return (
    <ResizeHandle
      data-testid={DIVIDER_TEST_ID}
      appearance="pill"
      orientation="vertical"
      ariaLabel={t('workspaceSplit.resizeLabel')}
      tooltip={t('workspaceSplit.resizeTooltip')}
      valueNow={Math.round(layout.chatRatio * 100)}
      valueMin={0}
      valueMax={100}
      onPointerDown={onPointerDown}
      onKeyDown={onKeyDown}
      onDoubleClick={onDoubleClick}
      className={mergeClassNames(
        'absolute inset-y-0 z-20',
        chatPosition === 'left' ? 'right-0 translate-x-1/2' : 'left-0 -translate-x-1/2',
      )}
    />
  );
}
