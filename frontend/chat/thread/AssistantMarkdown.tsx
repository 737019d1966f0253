// A text part of an agent's message, rendered as Markdown: GitHub tables and task lists, TeX
// mathematics, highlighted code and diagrams. The renderer loads when a reply first needs it (and
// once the thread is idle), the mathematics, highlighter and diagrams when a reply uses them; until
// the renderer is in, the reply shows as plain text. Raw HTML in a reply reads as text. A streaming
// reply is revealed word by word. A reply past the shown limit shows its beginning, with "Show
// more" and a download of the whole text.
import { memo, useEffect, useState } from 'react';
import { usePrefersReducedMotion } from '../../platform/appearance';
import { whenIdle } from '../../platform/routing';
import { LongReplyNotice } from './LongReplyNotice';
import { REPLY_SHOWN_LIMIT, replyHead, shortenedFace } from './longReply';
import { PlainTextFallback, once, useOnDemand } from './markdownOnDemand';
import { WORD_ANIMATION_MS, useProgressiveReveal } from './progressiveReveal';
import { useMountedLength } from './useMountedLength';
import './assistantMarkdown.css';

export interface AssistantMarkdownProps {
  text: string;
  /** Reveal the text progressively (reply text). */
  progressive?: boolean;
  /** The text is still growing. */
  streaming?: boolean;
}

type MarkdownRenderer = typeof import('./markdownRenderer').RenderedMarkdown;

let loadedRenderer: MarkdownRenderer | null = null;

/** Loads the Markdown renderer once per page; a failed load may be tried again by the next reply. */
export const loadMarkdownRenderer = once(async (): Promise<MarkdownRenderer> => {
  const { RenderedMarkdown } = await import('./markdownRenderer');
  loadedRenderer = RenderedMarkdown;
  return RenderedMarkdown;
});

/** Starts loading the renderer when the page is idle, so the first reply rarely waits for it. */
export function preloadMarkdownRenderer(): () => void {
  if (loadedRenderer !== null) return () => undefined;
  // A failure here is left for the first reply, which tries again and shows the plain text.
  return whenIdle(() => void loadMarkdownRenderer().catch(() => undefined), undefined, { holdWhileCovered: true });
}

function PendingMarkdown({ text }: { text: string }) {
  return (
    <div data-slot="markdown-pending" className="whitespace-pre-wrap break-words">
      {text}
    </div>
  );
}

/** The rendered Markdown, or the plain text while the renderer loads; a failed load throws to the boundary. */
function LoadedMarkdown({ text, animate }: { text: string; animate: boolean }) {
  const loading = useOnDemand(loadMarkdownRenderer, loadedRenderer === null);
  const mounted = useMountedLength(text.length);
  const Renderer = loadedRenderer ?? loading;
  if (Renderer === null) return <PendingMarkdown text={text} />;
  // eslint-disable-next-line react-hooks/static-components -- one module's component, the same on every render
  return <Renderer text={text} animate={animate} mounted={mounted} />;
}

/** Whether words slide in: the reveal runs or ran within the animation's length. */
function useWordAnimation(enabled: boolean, active: boolean): boolean {
  const [lingering, setLingering] = useState(false);
  const [wasActive, setWasActive] = useState(active);
  if (wasActive !== active) {
    setWasActive(active);
    if (!active) setLingering(true);
  }
  useEffect(() => {
    if (!lingering) return undefined;
    const timer = setTimeout(() => setLingering(false), WORD_ANIMATION_MS);
    return () => clearTimeout(timer);
  }, [lingering]);
  return enabled && (active || lingering);
}

export const AssistantMarkdown = memo(function AssistantMarkdown({ text, progressive = false, streaming = false }: AssistantMarkdownProps) {
  const [shownLimit, setShownLimit] = useState(REPLY_SHOWN_LIMIT);
  // Nothing past the limit is revealed, cut into blocks or parsed.
  const head = replyHead(text, shownLimit);
  const shortened = head.length < text.length;
  const reveal = useProgressiveReveal(head, streaming, progressive);
  const reducedMotion = usePrefersReducedMotion();
  const animate = useWordAnimation(progressive && reveal.streamed && !reducedMotion, streaming || reveal.queue !== '');
  if (text.trim() === '') return null;
  const shown = shortened ? shortenedFace(reveal.shown) : reveal.shown;
  return (
    <div data-slot="assistant-markdown" data-streaming={streaming || undefined} className="qnt-markdown flex min-w-0 flex-col gap-4 text-sm leading-6 text-foreground">
      <PlainTextFallback text={shortened ? shortenedFace(head) : text}>
        <LoadedMarkdown text={shown} animate={animate} />
      </PlainTextFallback>
      {shortened ? (
        <LongReplyNotice text={text} shownLength={shown.length} streaming={streaming} onShowMore={() => setShownLimit((limit) => limit + REPLY_SHOWN_LIMIT)} />
      ) : null}
    </div>
  );
});
