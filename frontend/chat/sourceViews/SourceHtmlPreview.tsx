// An HTML file of the chat shown as a page, in a frame sandboxed into an opaque origin that runs no
// script: a script could try to navigate its frame to an address that carries the file's text, and
// a browser resolves and connects to such an address even when it then refuses the navigation. The
// frame sends no referrer and gets a document stripped of everything that loads from elsewhere. The
// stripping runs in short tasks, so a long page keeps the panel answering; the frame comes once its
// document is ready. A hidden preview (the code shown instead) is not stripped until it is shown:
// stripping a long page that nobody looks at would only hold up the code; once made, its document
// is kept while hidden.
import { useEffect, useMemo, useState } from 'react';
import { sanitizeSourceHtml, sanitizeSourceHtmlInSteps } from './sanitizeSourceHtml';

/** Pages up to this many characters are stripped at once: in steps they would only wait longer. */
const AT_ONCE_CHARS = 65_536;

function useSanitizedDocument(html: string, wanted: boolean): string | null {
  const [ready, setReady] = useState<{ html: string; document: string } | null>(null);
  // The text last shown: a small page once stripped stays stripped while hidden.
  const [shownHtml, setShownHtml] = useState<string | null>(wanted ? html : null);
  if (wanted && shownHtml !== html) setShownHtml(html);
  const atOnce = html.length <= AT_ONCE_CHARS;
  const done = ready?.html === html;
  const inSteps = wanted && !atOnce && !done;
  useEffect(() => {
    if (!inSteps) return undefined;
    // Hiding the preview before its document is ready stops the stripping; showing it starts again.
    const aborted = new AbortController();
    sanitizeSourceHtmlInSteps(html, aborted.signal).then(
      (document) => setReady({ html, document }),
      () => undefined,
    );
    return () => aborted.abort();
  }, [html, inSteps]);
  const small = useMemo(() => (atOnce && shownHtml === html ? sanitizeSourceHtml(html) : null), [html, atOnce, shownHtml]);
  return small ?? (done ? ready.document : null);
}

export function SourceHtmlPreview({ html, title, hidden = false }: { html: string; title: string; hidden?: boolean }) {
  const document = useSanitizedDocument(html, !hidden);
  if (document === null) return <div data-testid="source-html-preview-loading" aria-busy="true" hidden={hidden} className="h-full min-h-[28rem] w-full flex-1 bg-white" />;
  return (
    <iframe
      data-testid="source-html-preview"
      title={title}
      sandbox=""
      referrerPolicy="no-referrer"
      srcDoc={document}
      hidden={hidden}
      className="block h-full min-h-[28rem] w-full flex-1 border-0 bg-white"
    />
  );
}
