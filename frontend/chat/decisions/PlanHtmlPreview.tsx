// The agent's visual plan in a frame that runs nothing: the sanitised document in the app's theme,
// sandboxed without scripts, sending no referrer. It scrolls to the remembered offset when loaded and reports its
// offset once per frame while the user scrolls. An isolated preview also keeps the frame out of the
// page's origin, so nothing in it can reach the page; the page cannot read its scrolling then.
import { useEffect, useMemo, useRef } from 'react';
import { mergeClassNames, useShownTheme } from '../../platform';
import { sanitizePlanHtml } from './sanitizePlanHtml';

export interface PlanHtmlPreviewProps {
  html: string;
  title: string;
  scrollTop?: number;
  onScrollTop?: (offset: number) => void;
  /** The frame gets an origin of its own; the offset is then neither restored nor reported. */
  isolated?: boolean;
}

export function PlanHtmlPreview({ html, title, scrollTop = 0, onScrollTop, isolated = false }: PlanHtmlPreviewProps) {
  const theme = useShownTheme();
  const document = useMemo(() => sanitizePlanHtml(html, theme), [html, theme]);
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

  return (
    <iframe
      ref={frameRef}
      title={title}
      data-testid="plan-html-preview"
      sandbox={isolated ? '' : 'allow-same-origin'}
      referrerPolicy="no-referrer"
      srcDoc={document}
      onLoad={isolated ? undefined : handleLoad}
      // The frame shows the plan's own background as soon as it is drawn.
      className={mergeClassNames('block h-full min-h-0 w-full flex-1 border-0', theme === 'dark' ? 'bg-[#111318]' : 'bg-[#fafafa]')}
    />
  );
}
