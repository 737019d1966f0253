// One plan document in the contextual panel: its title as the heading, and the plan either as the
// agent's visual rendering or as formatted steps. The visual view is the default for each version;
// "Steps" holds for the version the user chose it on.
import { useEffect, useRef, useState } from 'react';
import { Button, ToggleGroup, ToggleGroupItem } from '../../platform/ui';
import { AssistantMarkdown } from '../thread/AssistantMarkdown';
import { useChatActivityTexts } from '../thread/chatActivityTexts';
import { PlanHtmlPreview } from './PlanHtmlPreview';

export interface PlanDocumentPanelProps {
  title: string;
  markdown: string | null;
  html: string | null;
  /** The document and its version: the choice of view and the preview belong to it. */
  documentKey: string;
  loading: boolean;
  error: string | null;
  onRetry?: (() => void) | undefined;
  scrollTop: number;
  onScrollTop: (offset: number) => void;
  revealNonce: number;
  active: boolean;
}

/** The markdown without a leading level-1 heading that repeats the title (and the blank lines after it). */
export function withoutRepeatedTitle(markdown: string, title: string): string {
  const match = /^# (.*)\n(?:[ \t]*\n)*/.exec(markdown);
  if (match === null || match[1]?.trim() !== title.trim()) return markdown;
  return markdown.slice(match[0].length);
}

export function PlanDocumentPanel(props: PlanDocumentPanelProps) {
  const { title, markdown, html, documentKey, loading, error, onRetry, scrollTop, onScrollTop, revealNonce, active } = props;
  const texts = useChatActivityTexts().planDocument;
  const [stepsKeys, setStepsKeys] = useState<ReadonlySet<string>>(() => new Set());
  const hasVisual = html !== null && !loading && error === null;
  const showsVisual = hasVisual && !stepsKeys.has(documentKey);
  const choose = (steps: boolean) =>
    setStepsKeys((keys) => {
      const next = new Set(keys);
      if (steps) next.add(documentKey);
      else next.delete(documentKey);
      return next;
    });

  // An explicit open moves the focus to the heading once the document can show; a later refresh of
  // the content (a running plan's steps ticking) must not take the focus from where the user types.
  const headingRef = useRef<HTMLHeadingElement>(null);
  const focusedNonce = useRef<number | null>(null);
  const hasMarkdown = markdown !== null;
  useEffect(() => {
    const heading = headingRef.current;
    if (!active || loading || !hasMarkdown || heading === null || focusedNonce.current === revealNonce) return;
    focusedNonce.current = revealNonce;
    heading.dataset.revealNonce = String(revealNonce);
    heading.focus({ preventScroll: true });
  }, [revealNonce, active, loading, hasMarkdown]);

  const stepsRef = useRef<HTMLDivElement>(null);
  const latestScrollTop = useRef(scrollTop);
  useEffect(() => {
    latestScrollTop.current = scrollTop;
  });
  useEffect(() => {
    if (!loading && stepsRef.current !== null) stepsRef.current.scrollTop = latestScrollTop.current;
  }, [loading, markdown, documentKey]);
  const pendingFrame = useRef<number | null>(null);
  useEffect(() => () => {
    if (pendingFrame.current !== null) cancelAnimationFrame(pendingFrame.current);
  }, []);
  const handleScroll = () => {
    if (pendingFrame.current !== null) return;
    pendingFrame.current = requestAnimationFrame(() => {
      pendingFrame.current = null;
      if (stepsRef.current !== null) onScrollTop(stepsRef.current.scrollTop);
    });
  };

  return (
    <div data-slot="plan-document-panel" className="flex h-full min-h-0 flex-col">
      <header className="flex min-h-11 shrink-0 flex-wrap items-center justify-between gap-2 border-b border-border px-4 py-2">
        <h2 ref={headingRef} tabIndex={-1} className="min-w-0 truncate text-base font-semibold outline-none focus-visible:ring-2 focus-visible:ring-ring">
          {title}
        </h2>
        {hasVisual ? (
          <ToggleGroup aria-label={texts.view} density="compact">
            <ToggleGroupItem isSelected={showsVisual} onClick={() => choose(false)}>
              {texts.visual}
            </ToggleGroupItem>
            <ToggleGroupItem isSelected={!showsVisual} onClick={() => choose(true)}>
              {texts.steps}
            </ToggleGroupItem>
          </ToggleGroup>
        ) : null}
      </header>
      {showsVisual ? <PlanHtmlPreview key={documentKey} html={html} title={title} scrollTop={scrollTop} onScrollTop={onScrollTop} /> : null}
      <div ref={stepsRef} hidden={showsVisual} onScroll={handleScroll} className="min-h-0 flex-1 overflow-auto px-4 py-3">
        {loading ? (
          <p className="text-sm text-muted-foreground">{texts.loading}</p>
        ) : error !== null ? (
          <div role="alert" className="flex flex-col items-start gap-2 text-sm text-destructive">
            <p>{error}</p>
            {onRetry ? (
              <Button type="button" variant="outline" size="sm" data-testid="plan-document-retry" onClick={onRetry}>
                {texts.retry}
              </Button>
            ) : null}
          </div>
        ) : markdown !== null ? (
          <AssistantMarkdown text={withoutRepeatedTitle(markdown, title)} />
        ) : null}
      </div>
    </div>
  );
}
