// The agent's visual plan in a frame that runs nothing: the sanitised document in the app's theme,
// sandboxed without scripts, sending no referrer. It scrolls to the remembered offset when loaded and reports its
// offset once per frame while the user scrolls. An isolated preview also keeps the frame out of the
// page's origin, so nothing in it can reach the page; the page cannot read its scrolling then.
// A long document is cleaned in short tasks, with a loading notice meanwhile, so that an artifact of
// megabytes keeps the page answering; the theme only changes the document built from what was cleaned.
import { Loader2 } from 'lucide-react';
import { useEffect, useMemo, useRef, useState } from 'react';
import { useShownTheme } from '../../platform/appearance';
import { useTexts } from '../../platform/i18n';
import { mergeClassNames } from '../../platform/ui';
import { cleanPlanHtml, cleanPlanHtmlInSteps, planHtmlDocument, type CleanPlanParts } from './sanitizePlanHtml';

/** Documents up to this many characters are cleaned at once: in steps they would only wait longer. */
const AT_ONCE_CHARS = 65_536;

/** The cleaned parts of the HTML: at once for a short one, else in steps (null until they are ready). */
function useCleanPlanParts(html: string): CleanPlanParts | null {
  const [ready, setReady] = useState<{ html: string; parts: CleanPlanParts } | null>(null);
  const atOnce = html.length <= AT_ONCE_CHARS;
  const done = ready?.html === html;
  const inSteps = !atOnce && !done;
  useEffect(() => {
    if (!inSteps) return undefined;
    // A new text or the preview's end stops the cleaning of the old one.
    const aborted = new AbortController();
    cleanPlanHtmlInSteps(html, aborted.signal).then(
      (parts) => setReady({ html, parts }),
      () => undefined,
    );
    return () => aborted.abort();
  }, [html, inSteps]);
  const small = useMemo(() => (atOnce ? cleanPlanHtml(html) : null), [html, atOnce]);
  return small ?? (done ? ready.parts : null);
}

/** The plan's own background, which the frame shows as soon as it is drawn. */
const backgroundOf = (theme: 'light' | 'dark') => (theme === 'dark' ? 'bg-[#111318]' : 'bg-[#fafafa]');

export interface PlanHtmlPreviewProps {
  html: string;
  title: string;
  scrollTop?: number;
  onScrollTop?: (offset: number) => void;
  /** The frame gets an origin of its own; the offset is then neither restored nor reported. */
  isolated?: boolean;
}

export function PlanHtmlPreview({ html, title, scrollTop = 0, onScrollTop, isolated = false }: PlanHtmlPreviewProps) {
  const { t } = useTexts('panels');
  const theme = useShownTheme();
  const parts = useCleanPlanParts(html);
  const document = useMemo(() => (parts === null ? null : planHtmlDocument(parts, theme)), [parts, theme]);
  const frameRef = useRef<HTMLIFrameElement>(null);
  const latest = useRef({ scrollTop, onScrollTop });
  useEffect(() => {
    latest.current = { scrollTop, onScrollTop };
  });
  const detach = useRef<(() => void) | null>(null);
  useEffect(() => () => detach.current?.(), []);

  const handleLoad = () => {
    detach.current?.();
    detach.current = null;
    const view = frameRef.current?.contentWindow;
    if (!view) return;
    view.scrollTo(0, latest.current.scrollTop);
    let frame: number | null = null;
    const onScroll = () => {
      if (frame !== null) return;
      frame = requestAnimationFrame(() => {
        frame = null;
        latest.current.onScrollTop?.(view.scrollY);
      });
    };
    view.addEventListener('scroll', onScroll, { passive: true });
    detach.current = () => {
      view.removeEventListener('scroll', onScroll);
      if (frame !== null) cancelAnimationFrame(frame);
    };
  };

  if (document === null) {
    return (
      <div
        data-testid="plan-html-preview-loading"
        role="status"
        aria-busy="true"
        className={mergeClassNames('flex h-full min-h-0 w-full flex-1 items-center justify-center gap-2 text-sm', backgroundOf(theme), theme === 'dark' ? 'text-[#9ca3af]' : 'text-[#4b5563]')}
      >
        <Loader2 aria-hidden="true" className="size-4 animate-spin motion-reduce:animate-none" />
        <span>{t('artifactShare.loading')}</span>
      </div>
    );
  }
  return (
    <iframe
      ref={frameRef}
      title={title}
      data-testid="plan-html-preview"
      sandbox={isolated ? '' : 'allow-same-origin'}
      referrerPolicy="no-referrer"
      srcDoc={document}
      onLoad={isolated ? undefined : handleLoad}
      className={mergeClassNames('block h-full min-h-0 w-full flex-1 border-0', backgroundOf(theme))}
    />
  );
}
