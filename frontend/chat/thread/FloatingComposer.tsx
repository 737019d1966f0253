// The composer while the workspace's panel is maximised: it floats at the bottom centre of the
// window with a collapse button; collapsed, a pill at the bottom right opens it again. Collapsing
// puts the focus on the pill, opening puts it in the composer's input.
import { ChevronDown, MessageSquare } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';
import { Button, FOCUS_RING_CLASSES, mergeClassNames } from '../../platform/ui';
import { useComposerState } from '../runtime/ChatRuntimeProvider';
import { ComposerArea } from './ComposerArea';
import { focusComposerInputWhenShown } from './composerMotion';
import { THREAD_TEXTS } from './threadTexts';

export interface FloatingComposerProps {
  /** The sidebar's width beside the thread, in pixels (0 when collapsed or absent). */
  sidebarInset: number;
  dropError: string | null;
  onDismissDropError: () => void;
}

const hasDraftOf = (state: { text: string; attachments: readonly unknown[] }) => state.text.trim() !== '' || state.attachments.length > 0;

export function FloatingComposer({ sidebarInset, dropError, onDismissDropError }: FloatingComposerProps) {
  const [collapsed, setCollapsed] = useState(false);
  const hasDraft = useComposerState(hasDraftOf);
  const pill = useRef<HTMLButtonElement>(null);
  const panel = useRef<HTMLDivElement>(null);
  const moveFocus = useRef(false);

  useEffect(() => {
    if (!moveFocus.current) return;
    moveFocus.current = false;
    if (collapsed) pill.current?.focus();
    else focusComposerInputWhenShown(() => panel.current);
  }, [collapsed]);

  const toggle = (next: boolean) => {
    moveFocus.current = true;
    setCollapsed(next);
  };

  return (
    <>
      <div
        ref={panel}
        data-slot="floating-composer"
        data-state={collapsed ? 'collapsed' : 'open'}
        inert={collapsed}
        aria-hidden={collapsed || undefined}
        style={{ width: `min(44rem, calc(100vw - ${String(sidebarInset)}px - 2rem))` }}
        className={mergeClassNames(
          'fixed bottom-4 left-1/2 z-40 -translate-x-1/2 rounded-surface border border-border bg-background px-2 pt-3 pb-1 shadow-elev-3 transition-[opacity,transform] duration-200 motion-reduce:transition-none',
          collapsed && 'pointer-events-none invisible translate-y-4 opacity-0',
        )}
      >
        <Button
          type="button"
          variant="outline"
          size="icon"
          className="absolute -top-4 right-4 z-10 size-8 rounded-full shadow-elev-1"
          aria-label={THREAD_TEXTS.collapseComposer}
          title={THREAD_TEXTS.collapseComposer}
          onClick={() => toggle(true)}
        >
          <ChevronDown aria-hidden="true" />
        </Button>
        <ComposerArea dropError={dropError} onDismissDropError={onDismissDropError} />
      </div>
      <button
        ref={pill}
        type="button"
        data-slot="floating-composer-pill"
        inert={!collapsed}
        hidden={!collapsed}
        aria-label={hasDraft ? THREAD_TEXTS.openComposerWithDraft : THREAD_TEXTS.openComposer}
        onClick={() => toggle(false)}
        className={mergeClassNames(
          'fixed right-4 bottom-4 z-40 flex items-center gap-2 rounded-pill border border-border bg-background py-2 pr-4 pl-3 text-sm shadow-elev-3 hover:bg-accent',
          FOCUS_RING_CLASSES,
        )}
      >
        <MessageSquare aria-hidden="true" className="size-4" />
        <span className="font-medium">{THREAD_TEXTS.agentChat}</span>
        <span className="text-muted-foreground">{hasDraft ? THREAD_TEXTS.draftReady : THREAD_TEXTS.openChat}</span>
      </button>
    </>
  );
}
