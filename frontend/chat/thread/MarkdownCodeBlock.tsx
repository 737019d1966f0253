// A fenced code block of a reply: highlighted in the light and dark themes once its closing fence
// is in and the highlighter has answered (plain until then), with a copy button; a "mermaid" block is drawn as a diagram once
// its fence is closed (while it streams in, its source shows).
import { memo, useEffect, useState } from 'react';
import { toJsxRuntime } from 'hast-util-to-jsx-runtime';
import { Fragment, jsx, jsxs } from 'react/jsx-runtime';
import type { Root } from 'hast';
import { highlightCode } from '../../platform/code';
import { CopyTextButton } from './CopyTextButton';
import { asError, isOnDemandLoadFailure, loadMermaid, useOnDemand } from './markdownOnDemand';
import { MARKDOWN_TEXTS } from './markdownTexts';

const PLAIN_LANGUAGES = new Set(['', 'text', 'plain', 'txt', 'math']);

/**
 * Code longer than this stays plain: highlighting takes time in proportion to the code's length
 * (about a tenth of a second for this much), all in one go.
 */
export const HIGHLIGHT_LIMIT = 10_000;

/**
 * The code's highlighted tree once it is complete: a block still streaming in shows plain, and is
 * highlighted once its closing fence arrives, away from the page's thread (highlightCode), after
 * the block was drawn.
 */
function useHighlighted(code: string, language: string, open: boolean): Root | null {
  const [tree, setTree] = useState<{ code: string; language: string; root: Root } | null>(null);
  const [failure, setFailure] = useState<Error | null>(null);
  const wanted = !open && !PLAIN_LANGUAGES.has(language) && code.length <= HIGHLIGHT_LIMIT;
  useEffect(() => {
    if (!wanted) return undefined;
    let live = true;
    highlightCode(code, language).then(
      (root) => live && root !== null && setTree({ code, language, root }),
      (error: unknown) => live && setFailure(asError(error)),
    );
    return () => {
      live = false;
    };
  }, [code, language, wanted]);
  useEffect(() => {
    if (failure !== null && !isOnDemandLoadFailure(failure)) console.warn('The code could not be highlighted.', failure);
  }, [failure]);
  // A highlighter that failed to load shows the reply as plain text; other failures leave the code plain (and are logged).
  if (failure !== null && isOnDemandLoadFailure(failure)) throw failure;
  return tree && tree.code === code && tree.language === language ? tree.root : null;
}

export interface MarkdownCodeBlockProps {
  code: string;
  language: string;
  /** The closing fence has not arrived yet: the block is still streaming in. */
  open?: boolean;
}

export const MarkdownCodeBlock = memo(function MarkdownCodeBlock({ code, language, open = false }: MarkdownCodeBlockProps) {
  if (language === 'mermaid') return <MermaidDiagram source={code} complete={!open} />;
  return <HighlightedCode code={code} language={language} open={open} />;
});

function HighlightedCode({ code, language, open }: { code: string; language: string; open: boolean }) {
  const root = useHighlighted(code, language, open);
  return (
    <div data-slot="code-block" data-language={language || undefined} className="group/code relative overflow-hidden rounded-lg border border-border bg-muted/40">
      <div className="flex items-center justify-between border-b border-border px-3 py-1 text-xs text-muted-foreground">
        <span>{language || MARKDOWN_TEXTS.code}</span>
        <CopyTextButton text={code} label={(state) => (state === 'copied' ? MARKDOWN_TEXTS.copied : MARKDOWN_TEXTS.copyCode)} className="size-7" />
      </div>
      {root ? (
        <div data-highlighted="" className="overflow-x-auto text-[13px] leading-5 [&_pre]:px-3 [&_pre]:py-2 [&_pre]:!bg-transparent">
          {toJsxRuntime(root, { Fragment, jsx, jsxs })}
        </div>
      ) : (
        <pre className="overflow-x-auto px-3 py-2 text-[13px] leading-5">
          <code>{code}</code>
        </pre>
      )}
    </div>
  );
}

let diagramCount = 0;

/**
 * Removes what the diagram renderer put into the page's body while drawing `id`: it leaves its
 * working element behind when a drawing fails.
 */
function removeDiagramLeftovers(id: string): void {
  for (const leftover of [`d${id}`, `i${id}`, id]) document.getElementById(leftover)?.remove();
}

type DrawnDiagram = { source: string; url: string; width: number } | { source: string; failed: true };

/**
 * A diagram, drawn by the diagram renderer at its strict level once its source is complete and
 * shown as an image, so nothing in its source (labels, links, click directives) can run in the
 * page. A source that cannot be drawn, or a drawing the browser cannot show, shows as its source.
 */
function MermaidDiagram({ source, complete }: { source: string; complete: boolean }) {
  const mermaid = useOnDemand(loadMermaid, complete);
  const [drawn, setDrawn] = useState<DrawnDiagram | null>(null);
  useEffect(() => {
    if (!mermaid || !complete) return undefined;
    let live = true;
    let url: string | null = null;
    diagramCount += 1;
    const id = `reply-diagram-${String(diagramCount)}`;
    mermaid.render(id, source).then(
      ({ svg }) => {
        const image = svgImage(svg);
        if (!live) return;
        if (image === null) {
          setDrawn({ source, failed: true });
          return;
        }
        url = URL.createObjectURL(new Blob([image.svg], { type: 'image/svg+xml' }));
        setDrawn({ source, url, width: image.width });
      },
      () => {
        removeDiagramLeftovers(id);
        if (live) setDrawn({ source, failed: true });
      },
    );
    return () => {
      live = false;
      if (url) URL.revokeObjectURL(url);
    };
  }, [mermaid, source, complete]);
  const current = drawn?.source === source ? drawn : null;
  if (current && 'url' in current) {
    return (
      <div data-slot="diagram" className="overflow-x-auto rounded-lg border border-border bg-white p-3">
        <img
          src={current.url}
          alt={MARKDOWN_TEXTS.diagram}
          style={{ width: current.width || undefined }}
          className="mx-auto h-auto max-w-full"
          onError={() => setDrawn({ source, failed: true })}
        />
      </div>
    );
  }
  return (
    <div data-slot="diagram" data-state={current ? 'failed' : 'loading'} className="overflow-hidden rounded-lg border border-border bg-muted/40">
      {current ? <p className="border-b border-border px-3 py-1 text-xs text-muted-foreground">{MARKDOWN_TEXTS.diagramFailed}</p> : null}
      <pre className="overflow-x-auto px-3 py-2 text-[13px] leading-5">
        <code>{source}</code>
      </pre>
    </div>
  );
}

/** Room around the drawing, as the diagram renderer leaves it. */
const DIAGRAM_PADDING = 8;

/** Parts of a drawing that are neither shape nor text; left out of the copy that is measured. */
const UNMEASURED = 'script, foreignObject, image, a, use';

/**
 * The drawing as a file an image can show, sized to what it draws; null when it holds no drawing.
 * The renderer's text is markup for a page, not always a well-formed image file (a link directive
 * gives link attributes whose namespace it does not declare, which an image refuses), so it is
 * read as a page reads it and written out again as an image file. Links are taken out, keeping
 * what they hold: an image cannot be clicked.
 *
 * The renderer measures its drawing in a detached element and can get the bounds wrong (a view
 * box too small, or shifted, when the page is busy laying out the rest of the reply), which shows
 * the image cut at its right and bottom. So the drawing's shapes and texts are measured again, in
 * a hidden copy in this page, and the view box, width and height are set from that. The copy
 * holds no scripts, handlers, links or images.
 */
function svgImage(svg: string): { svg: string; width: number } | null {
  const root = new DOMParser().parseFromString(svg, 'text/html').querySelector('svg');
  if (!(root instanceof SVGSVGElement)) return null;
  for (const link of root.querySelectorAll('a')) link.replaceWith(...link.childNodes);
  const box = measuredBounds(root);
  if (!box) return { svg: new XMLSerializer().serializeToString(root), width: 0 };
  const x = Math.floor(box.x - DIAGRAM_PADDING);
  const y = Math.floor(box.y - DIAGRAM_PADDING);
  const width = Math.ceil(box.x + box.width + DIAGRAM_PADDING) - x;
  const height = Math.ceil(box.y + box.height + DIAGRAM_PADDING) - y;
  root.setAttribute('viewBox', `${String(x)} ${String(y)} ${String(width)} ${String(height)}`);
  root.setAttribute('width', String(width));
  root.setAttribute('height', String(height));
  root.style.removeProperty('max-width');
  return { svg: new XMLSerializer().serializeToString(root), width };
}

/** The bounds of the drawing's shapes and texts, laid out in a hidden copy; null when it draws nothing. */
function measuredBounds(root: SVGSVGElement): DOMRect | null {
  const copy = document.importNode(root, true);
  for (const element of [copy, ...copy.querySelectorAll('*')]) {
    for (const { name } of [...element.attributes]) if (name.toLowerCase().startsWith('on')) element.removeAttribute(name);
  }
  for (const element of copy.querySelectorAll(UNMEASURED)) element.remove();
  const holder = document.createElement('div');
  holder.setAttribute('aria-hidden', 'true');
  holder.style.cssText = 'position:fixed;left:-100000px;top:0;width:0;height:0;overflow:hidden;visibility:hidden;pointer-events:none';
  holder.append(copy);
  document.body.append(holder);
  try {
    const box = copy.getBBox();
    return box.width > 0 && box.height > 0 ? box : null;
  } finally {
    holder.remove();
  }
}
