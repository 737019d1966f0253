// An HTML file of the chat shown as a page. Its inline scripts run, but the frame is sandboxed
// into an opaque origin (scripts only, never the page's origin), sends no referrer and gets a
// document stripped of everything that loads from elsewhere.
import { useMemo } from 'react';
import { sanitizeSourceHtml } from './sanitizeSourceHtml';

export function SourceHtmlPreview({ html, title, hidden = false }: { html: string; title: string; hidden?: boolean }) {
  const document = useMemo(() => sanitizeSourceHtml(html), [html]);
  return (
    <iframe
      data-testid="source-html-preview"
      title={title}
      sandbox="allow-scripts"
      referrerPolicy="no-referrer"
      srcDoc={document}
      hidden={hidden}
      className="block h-full min-h-[28rem] w-full flex-1 border-0 bg-white"
    />
  );
}
