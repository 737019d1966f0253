// A fenced code block of a reply: highlighted in the light and dark themes once the highlighter
// has loaded (plain until then), with a copy button; a "mermaid" block is drawn as a diagram.
import { memo, useEffect, useState } from 'react';
import { toJsxRuntime } from 'hast-util-to-jsx-runtime';
import { Fragment, jsx, jsxs } from 'react/jsx-runtime';
import type { Root } from 'hast';
import type { BundledLanguage } from 'shiki';
import { CopyTextButton } from './CopyTextButton';
import { HIGHLIGHT_THEMES, asError, highlighterFor, isOnDemandLoadFailure, loadMermaid, useOnDemand } from './markdownOnDemand';
import { MARKDOWN_TEXTS } from './markdownTexts';

const PLAIN_LANGUAGES = new Set(['', 'text', 'plain', 'txt', 'math']);

function useHighlighted(code: string, language: string): Root | null {
  const [tree, setTree] = useState<{ code: string; language: string; root: Root } | null>(null);
  const [failure, setFailure] = useState<Error | null>(null);
  const wanted = !PLAIN_LANGUAGES.has(language);
  useEffect(() => {
    if (!wanted) return undefined;
    let live = true;
    highlighterFor(language).then(
      (highlighter) => {
        if (!live || !highlighter) return;
        const root = highlighter.codeToHast(code, { lang: language as BundledLanguage, themes: HIGHLIGHT_THEMES, defaultColor: 'light' });
        setTree({ code, language, root });
      },
      (error: unknown) => live && setFailure(asError(error)),
    );
    return () => {
      live = false;
    };
  }, [code, language, wanted]);
  // A highlighter that failed to load shows the reply as plain text; other failures leave the code plain.
  if (failure !== null && isOnDemandLoadFailure(failure)) throw failure;
  return tree && tree.code === code && tree.language === language ? tree.root : null;
}

export const MarkdownCodeBlock = memo(function MarkdownCodeBlock({ code, language }: { code: string; language: string }) {
  if (language === 'mermaid') return <MermaidDiagram source={code} />;
  return <HighlightedCode code={code} language={language} />;
});

function HighlightedCode({ code, language }: { code: string; language: string }) {
  const root = useHighlighted(code, language);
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
 * A diagram, drawn by the diagram renderer at its strict level and shown as an image, so nothing
 * in its source (labels, links, click directives) can run in the page.
 */
function MermaidDiagram({ source }: { source: string }) {
  const mermaid = useOnDemand(loadMermaid, true);
  const [drawn, setDrawn] = useState<{ source: string; url: string; width: number } | { source: string; failed: true } | null>(null);
  useEffect(() => {
    if (!mermaid) return undefined;
    let live = true;
    let url: string | null = null;
    diagramCount += 1;
    mermaid.render(`reply-diagram-${diagramCount}`, source).then(
      ({ svg }) => {
        if (!live) return;
        const sized = sizedSvg(svg);
        url = URL.createObjectURL(new Blob([sized.svg], { type: 'image/svg+xml' }));
        setDrawn({ source, url, width: sized.width });
      },
      () => live && setDrawn({ source, failed: true }),
    );
    return () => {
      live = false;
      if (url) URL.revokeObjectURL(url);
    };
  }, [mermaid, source]);
  const current = drawn?.source === source ? drawn : null;
  if (current && 'url' in current) {
    return (
      <div data-slot="diagram" className="overflow-x-auto rounded-lg border border-border bg-white p-3">
        <img src={current.url} alt={MARKDOWN_TEXTS.diagram} style={{ width: current.width || undefined }} className="mx-auto h-auto max-w-full" />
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

/**
 * The drawing with its view box's size as its own: drawn at "100%" width it would have no size
 * of its own as an image, and show cut.
 */
function sizedSvg(svg: string): { svg: string; width: number } {
  const document = new DOMParser().parseFromString(svg, 'image/svg+xml');
  const root = document.documentElement;
  const [, , width = 0, height = 0] = (root.getAttribute('viewBox') ?? '').split(/[\s,]+/).map(Number);
  if (!(width > 0 && height > 0)) return { svg, width: 0 };
  root.setAttribute('width', String(Math.ceil(width)));
  root.setAttribute('height', String(Math.ceil(height)));
  root.style.removeProperty('max-width');
  return { svg: new XMLSerializer().serializeToString(root), width: Math.ceil(width) };
}
