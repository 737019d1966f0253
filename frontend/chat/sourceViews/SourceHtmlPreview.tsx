// An HTML file of the chat shown as a page. Its inline scripts run, but the frame is sandboxed
// into an opaque origin (scripts only, never the page's origin), sends no referrer and gets a
// document stripped of everything that loads from elsewhere. The stripping runs in short tasks, so
// a long page keeps the panel answering; the frame comes once its document is ready.
import { useEffect, useMemo, useState } from 'react';
import { sanitizeSourceHtml, sanitizeSourceHtmlInSteps } from './sanitizeSourceHtml';

/** Pages up to this many characters are stripped at once: in steps they would only wait longer. */
const AT_ONCE_CHARS = 65_536;

function useSanitizedDocument(html: string): string | null {
  const [ready, setReady] = useState<{ html: string; document: string } | null>(null);
  const atOnce = html.length <= AT_ONCE_CHARS;
  useEffect(() => {
    if (atOnce) return undefined;
    const aborted = new AbortController();
    sanitizeSourceHtmlInSteps(html, aborted.signal).then(
      (document) => setReady({ html, document }),
      () => undefined,
    );
    return () => aborted.abort();
  }, [html, atOnce]);
  const small = useMemo(() => (atOnce ? sanitizeSourceHtml(html) : null), [html, atOnce]);
  return small ?? (ready?.html === html ? ready.document : null);
}

export function SourceHtmlPreview({ html, title, hidden = false }: { html: string; title: string; hidden?: boolean }) {
  const document = useSanitizedDocument(html);
  if (document === null) return <div data-testid="source-html-preview-loading" aria-busy="true" hidden={hidden} className="h-full min-h-[28rem] w-full flex-1 bg-white" />;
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
