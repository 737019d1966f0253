// The split workspace: a chat column and the contextual panel laid beside it. The root takes its
// state from the workspace layout; the chat column draws the divider on its inner edge while the
// panel shows beside it.
import './workspaceSplit.css';
import {
  useCallback,
  useEffect,
  useLayoutEffect,
  useMemo,
  useRef,
  useState,
  type AnimationEvent,
  type ComponentPropsWithRef,
} from 'react';
import { usePrefersReducedMotion } from '../../platform/appearance';
import { isDesktopShell } from '../../platform/desktop';
import { composeRefs, mergeClassNames } from '../../platform/ui';
import { RESOURCE_ENTRY_ANIMATION } from './useResourceEntryAnimation';
import { useSendRestoresChat } from './useSendRestoresChat';
import { useWorkspaceLayout } from './workspaceLayoutContext';
import type { ChatPosition } from './workspaceLayout';
import { WorkspaceSplitContext, useWorkspaceSplit, type WorkspaceSplitState } from './workspaceSplitContext';
import { WorkspaceSplitDivider } from './WorkspaceSplitDivider';
import { CHAT_SHARE_PROPERTY, chatShareValue, workspaceSplitStyles } from './workspaceSplitStyles';

interface Remembered {
  isMaximized: boolean;
  chatRatio: number;
}

/** The panel slides away at its last width: while hidden, the values it last showed with are used. */
function useRememberedWhileVisible(isVisible: boolean, current: Remembered): Remembered {
  const [remembered, setRemembered] = useState(current);
  if (isVisible && (remembered.isMaximized !== current.isMaximized || remembered.chatRatio !== current.chatRatio)) {
    setRemembered(current);
  }
  return isVisible ? current : remembered;
}

export interface WorkspaceSplitProps extends ComponentPropsWithRef<'div'> {
  /** The chat's side; the layout's when not given. */
  chatPosition?: ChatPosition;
  /** Without an active surface nothing can stay maximised. */
  hasActiveSurface?: boolean;
  /** The side the chat enters from after a chat was started from a resource. */
  sessionEntry?: ChatPosition | null;
  onSessionEntryEnd?: () => void;
}

export function WorkspaceSplit({
  chatPosition: chatPositionProp,
  hasActiveSurface = true,
  sessionEntry = null,
  onSessionEntryEnd,
  className,
  children,
  onClickCapture,
  onKeyDownCapture,
  onAnimationEnd,
  ref,
  ...props
}: WorkspaceSplitProps) {
  const layout = useWorkspaceLayout();
  const { contextualVisible: isVisible, setContextualMaximized } = layout;
  const isMaximized = layout.isContextualMaximized;
  const chatPosition = chatPositionProp ?? layout.chatPosition;
  // The divider measures and writes the root through its own reference; the caller's, when given, is
  // set alongside it.
  const rootRef = useRef<HTMLDivElement>(null);
  const rootRefs = useMemo(() => composeRefs(rootRef, ref), [ref]);
  const [isResizing, setResizing] = useState(false);
  const prefersReducedMotion = usePrefersReducedMotion();
  const shown = useRememberedWhileVisible(isVisible, { isMaximized, chatRatio: layout.chatRatio });
  const styles = useMemo(
    () =>
      workspaceSplitStyles({
        isVisible,
        isMaximized: shown.isMaximized,
        chatRatio: shown.chatRatio,
        chatPosition,
        prefersReducedMotion,
        isResizing,
        fillsContainer: isDesktopShell(),
      }),
    [isVisible, shown.isMaximized, shown.chatRatio, chatPosition, prefersReducedMotion, isResizing],
  );

  // A divider drag writes the share straight into the root; every render puts React's value back.
  const chatShare = chatShareValue(shown.chatRatio);
  useLayoutEffect(() => {
    rootRef.current?.style.setProperty(CHAT_SHARE_PROPERTY, chatShare);
  });

  const restore = useCallback(() => setContextualMaximized(false), [setContextualMaximized]);
  const sendHandlers = useSendRestoresChat(isMaximized, restore);

  useEffect(() => {
    if (isMaximized && !hasActiveSurface) restore();
  }, [isMaximized, hasActiveSurface, restore]);

  useEffect(() => {
    if (!isMaximized) return undefined;
    // On the window, so that whoever handled Escape first (a dialog, a menu) can keep it.
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key === 'Escape' && !event.defaultPrevented) restore();
    };
    window.addEventListener('keydown', onKeyDown);
    return () => window.removeEventListener('keydown', onKeyDown);
  }, [isMaximized, restore]);

  const handleAnimationEnd = (event: AnimationEvent<HTMLDivElement>) => {
    onAnimationEnd?.(event);
    if (event.animationName === RESOURCE_ENTRY_ANIMATION) onSessionEntryEnd?.();
  };

  const split = useMemo<WorkspaceSplitState>(
    () => ({ rootRef, styles, chatPosition, isVisible, isMaximized: shown.isMaximized, setResizing }),
    [styles, chatPosition, isVisible, shown.isMaximized],
  );

  return (
    <WorkspaceSplitContext.Provider value={split}>
      <div
        ref={rootRefs}
        data-slot="workspace-split"
        data-testid="workspace-split"
        data-mapa-visible={isVisible}
        data-contextual-maximized={isMaximized}
        data-chat-position={chatPosition}
        data-session-entry={sessionEntry ?? undefined}
        className={mergeClassNames('bg-background', className)}
        style={styles.root}
        onClickCapture={(event) => {
          onClickCapture?.(event);
          sendHandlers.onClickCapture(event);
        }}
        onKeyDownCapture={(event) => {
          onKeyDownCapture?.(event);
          sendHandlers.onKeyDownCapture(event);
        }}
        onAnimationEnd={handleAnimationEnd}
        {...props}
      >
        {children}
      </div>
    </WorkspaceSplitContext.Provider>
  );
}

export type WorkspaceSplitChatProps = ComponentPropsWithRef<'section'>;

/** The chat column; the divider sits on its inner edge while the panel shows beside it. */
export function WorkspaceSplitChat({ className, style, children, ...props }: WorkspaceSplitChatProps) {
  const { styles, isVisible, isMaximized } = useWorkspaceSplit();
  return (
    <section
      data-slot="workspace-split-chat"
      // Squeezed to nothing behind a maximised panel, the column clips rather than spills.
      className={mergeClassNames('relative flex min-h-0 flex-col', isMaximized && 'overflow-hidden', className)}
      style={{ ...styles.chat, ...style }}
      {...props}
    >
      {children}
      {isVisible && !isMaximized && <WorkspaceSplitDivider />}
    </section>
  );
}

export type WorkspaceSplitPanelProps = ComponentPropsWithRef<'section'>;

/** The contextual panel; while hidden it is out of reach of the pointer, keyboard and assistive technology. */
export function WorkspaceSplitPanel({ className, style, children, ...props }: WorkspaceSplitPanelProps) {
  const { styles, isVisible, isMaximized, chatPosition } = useWorkspaceSplit();
  return (
    <section
      data-slot="workspace-split-panel"
      data-visible={isVisible}
      inert={!isVisible}
      aria-hidden={isVisible ? undefined : true}
      className={mergeClassNames(
        'flex min-h-0 flex-col bg-background',
        !isMaximized && (chatPosition === 'left' ? 'border-l border-border' : 'border-r border-border'),
        !isVisible && 'pointer-events-none',
        className,
      )}
      style={{ ...styles.panel, ...style }}
      {...props}
    >
      {children}
    </section>
  );
}
