// The thread: the welcome of an empty conversation, the page's content before the messages, the
// messages and the working footer in a column that scrolls and keeps the newest turn in view, and
// the composer area below. While the workspace's panel is maximised the messages hide and the
// composer floats. Files dropped on the thread go to the composer.
import { useEffect, useLayoutEffect, useRef, useState, type ReactNode, type RefObject } from 'react';
import { usePrefersReducedMotion } from '../../platform/appearance';
import { TooltipProvider } from '../../platform/ui';
import { NewChatWelcome } from '../sessions/NewChatWelcome';
import { useChatLayout } from '../runtime/chatLayout';
import { useThreadState } from '../runtime/ChatRuntimeProvider';
import { useThreadSlot } from '../runtime/threadSlots';
import { preloadMarkdownRenderer } from './AssistantMarkdown';
import { toolGroupModule } from './toolGroupOnDemand';
import { ComposerArea } from './ComposerArea';
import { composerGlideDistance, COMPOSER_INPUT_SELECTOR, glide } from './composerMotion';
import { FloatingComposer } from './FloatingComposer';
import { LayoutSnapshot } from './LayoutSnapshot';
import { ThreadMessageList } from './ThreadMessageList';
import { useBottomPin } from './useBottomPin';
import { THREAD_TEXTS } from './threadTexts';
import { useProgressiveMount } from './useProgressiveMount';
import { useComposerFileDrop } from '../composer/useComposerFileDrop';
import { WorkingFooter } from './WorkingFooter';

export interface ChatThreadViewProps {
  isWelcomeEnabled?: boolean;
}

const FRAGMENT_PREFIX = 'message-';
/** What the user does to scroll by hand; it ends the centring of a fragment's message. */
const USER_SCROLL_EVENTS = ['wheel', 'touchstart', 'pointerdown', 'keydown'] as const;

/** Centres `target` in `viewport` now and whenever either of them or `content` changes size, until the user scrolls by hand. */
function keepCentred(target: HTMLElement, viewport: HTMLElement | null, content: HTMLElement | null): () => void {
  const centre = () => target.scrollIntoView({ block: 'center' });
  centre();
  if (!viewport || !content || typeof ResizeObserver === 'undefined') return () => undefined;
  const observer = new ResizeObserver(centre);
  for (const element of [viewport, content]) observer.observe(element);
  const release = () => {
    observer.disconnect();
    for (const type of USER_SCROLL_EVENTS) viewport.removeEventListener(type, release);
  };
  for (const type of USER_SCROLL_EVENTS) viewport.addEventListener(type, release, { passive: true });
  return release;
}

/**
 * Scrolls the assistant message that the location's fragment names to the middle of the view,
 * on opening, when the message appears and after a fragment change. It keeps the message there
 * while the view or its content still change size (styles and fonts arriving, messages rendering)
 * until the user scrolls by hand.
 */
function useFragmentScroll(
  viewport: RefObject<HTMLElement | null>,
  content: RefObject<HTMLElement | null>,
  firstMounted: number,
  stopFollowing: () => void,
): void {
  const messageCount = useThreadState((state) => state.messages.length);
  const scrolledTo = useRef<string | null>(null);
  // A new object on every request, so that a fragment change to the same message centres it again.
  const [request, setRequest] = useState<{ target: HTMLElement } | null>(null);

  useEffect(() => {
    const find = (again: boolean) => {
      const id = window.location.hash.slice(1);
      if (!id.startsWith(FRAGMENT_PREFIX) || (!again && scrolledTo.current === id)) return;
      const target = document.getElementById(id);
      if (!target) return;
      scrolledTo.current = id;
      setRequest({ target });
    };
    find(false);
    const onChange = () => find(true);
    window.addEventListener('hashchange', onChange);
    return () => window.removeEventListener('hashchange', onChange);
  }, [messageCount, firstMounted]);

  useEffect(() => {
    if (!request) return undefined;
    stopFollowing();
    return keepCentred(request.target, viewport.current, content.current);
  }, [request, stopFollowing, viewport, content]);
}

function rowGapOf(element: Element | null): number {
  if (!element) return 0;
  const gap = Number.parseFloat(getComputedStyle(element).rowGap);
  return Number.isFinite(gap) ? gap : 0;
}

/**
 * The height of the composer's feedback area plus the composer area's row gap, followed while
 * `enabled`: the empty thread's bottom padding, so the composer keeps its place when a notice
 * shows above it.
 */
function useFeedbackPadding(feedbackArea: HTMLElement | null, enabled: boolean): number {
  const [padding, setPadding] = useState(0);
  useLayoutEffect(() => {
    if (!enabled || !feedbackArea) return undefined;
    const measure = () =>
      setPadding(feedbackArea.getBoundingClientRect().height + rowGapOf(feedbackArea.closest('[data-slot="thread-composer-area"]')));
    measure();
    if (typeof ResizeObserver === 'undefined') return undefined;
    const observer = new ResizeObserver(measure);
    observer.observe(feedbackArea);
    return () => observer.disconnect();
  }, [feedbackArea, enabled]);
  return padding;
}

function Welcome() {
  const slot = useThreadSlot('welcome');
  return <>{slot === undefined ? <NewChatWelcome /> : slot}</>;
}

interface DockedThreadProps {
  isEmpty: boolean;
  showWelcome: boolean;
  dropError: string | null;
  onDismissDropError: () => void;
}

interface GlideSnapshot {
  top: number | null;
  focused: boolean;
}

function DockedThread({ isEmpty, showWelcome, dropError, onDismissDropError }: DockedThreadProps) {
  const reducedMotion = usePrefersReducedMotion();
  const { scrollRef, contentRef, endRef, startRef, isAtBottom, isScrolledDown, scrollToBottom, stopScroll } = useBottomPin({ smooth: !reducedMotion });
  const beforeMessages = useThreadSlot('beforeMessages');
  const area = useRef<HTMLDivElement>(null);
  const [feedbackArea, setFeedbackArea] = useState<HTMLDivElement | null>(null);
  const feedbackPadding = useFeedbackPadding(feedbackArea, isEmpty);
  const firstMounted = useProgressiveMount();
  useFragmentScroll(scrollRef, contentRef, firstMounted, stopScroll);

  const capture = (): GlideSnapshot => {
    const element = area.current;
    return { top: element ? element.getBoundingClientRect().top : null, focused: element?.contains(document.activeElement) ?? false };
  };
  const apply = (before: GlideSnapshot, nowEmpty: unknown) => {
    const element = area.current;
    if (!element) return;
    if (before.focused) element.querySelector<HTMLElement>(COMPOSER_INPUT_SELECTOR)?.focus();
    const distance = composerGlideDistance(before.top, element.getBoundingClientRect().top, nowEmpty === true, reducedMotion);
    if (distance !== null) glide(element, distance);
  };

  const composerArea = (
    <ComposerArea
      ref={area}
      feedbackAreaRef={setFeedbackArea}
      scrollToBottom={isEmpty ? undefined : { visible: !isAtBottom, onClick: scrollToBottom }}
      dropError={dropError}
      onDismissDropError={onDismissDropError}
    />
  );

  return (
    <LayoutSnapshot watch={isEmpty} capture={capture} apply={apply}>
      <div
        ref={scrollRef}
        data-slot="thread-viewport"
        className="relative min-h-0 flex-1 overflow-y-auto"
      >
        <div ref={startRef} aria-hidden="true" />
        {!isEmpty && isScrolledDown ? (
          <div aria-hidden="true" data-slot="thread-top-fade" className="pointer-events-none sticky top-0 z-10 -mb-8 h-8 bg-linear-to-b from-background to-transparent" />
        ) : null}
        <div
          ref={contentRef}
          data-slot="thread-column"
          className={
            isEmpty
              ? 'mx-auto flex min-h-full w-full max-w-[44rem] flex-col justify-center gap-8 px-4 pt-8'
              : 'mx-auto flex w-full max-w-[44rem] flex-col gap-6 px-4 pt-6 pb-6'
          }
          style={isEmpty ? { paddingBottom: feedbackPadding } : undefined}
        >
          {isEmpty && showWelcome ? <Welcome /> : null}
          {beforeMessages}
          <ThreadMessageList firstMounted={firstMounted} />
          {isEmpty ? composerArea : <WorkingFooter />}
        </div>
        <div ref={endRef} aria-hidden="true" />
      </div>
      {isEmpty ? null : (
        <div data-slot="thread-composer-strip" className="relative shrink-0">
          <div aria-hidden="true" className="pointer-events-none absolute inset-x-0 -top-8 h-8 bg-linear-to-t from-background to-transparent" />
          <div className="mx-auto w-full max-w-[44rem] px-4 pb-3">{composerArea}</div>
        </div>
      )}
    </LayoutSnapshot>
  );
}

function DropOverlay(): ReactNode {
  return (
    <div
      data-slot="thread-drop-overlay"
      className="pointer-events-none absolute inset-2 z-50 flex items-center justify-center rounded-surface border-2 border-dashed border-primary bg-background/85 text-sm font-medium text-foreground"
    >
      {THREAD_TEXTS.dropFiles}
    </div>
  );
}

export function ChatThreadView({ isWelcomeEnabled = true }: ChatThreadViewProps) {
  const isEmpty = useThreadState((state) => state.messages.length === 0 && !state.isLoading);
  const attachmentsEnabled = useThreadState((state) => state.capabilities.attachments);
  const layout = useChatLayout();
  const floating = layout?.isContextualMaximized === true;
  const drop = useComposerFileDrop(attachmentsEnabled);
  // Replies come to a thread: their renderer and the tool groups load once the page is idle after
  // the first paint.
  useEffect(() => preloadMarkdownRenderer(), []);
  useEffect(() => toolGroupModule.preloadWhenIdle(), []);

  return (
    <TooltipProvider delayDuration={300}>
      <div data-slot="chat-thread" className="relative flex h-full min-h-0 flex-1 flex-col" {...drop.handlers}>
        {floating ? (
          <FloatingComposer
            sidebarInset={layout.sidebarCollapsed ? 0 : layout.sidebarWidth}
            dropError={drop.error}
            onDismissDropError={drop.dismissError}
          />
        ) : (
          <DockedThread isEmpty={isEmpty} showWelcome={isWelcomeEnabled} dropError={drop.error} onDismissDropError={drop.dismissError} />
        )}
        {drop.dragging ? <DropOverlay /> : null}
      </div>
    </TooltipProvider>
  );
}
