// The parts of the reply renderer that load only when a reply needs them: TeX mathematics, the code
// highlighter and the diagram renderer (AssistantMarkdown loads the renderer itself the same way).
// Each loads once per page. When one fails to load (an update replaced the files, the network
// dropped), the reply shows as plain text instead.
import { Component, useEffect, useState, type ReactNode } from 'react';
import type { Pluggable } from 'unified';
import type { BundledLanguage, Highlighter } from 'shiki';
import { isOnDemandLoadFailure } from '../../platform';

export { isOnDemandLoadFailure };

/** The load run at most once at a time; its result is kept, a failure is not. */
export function once<Value>(load: () => Promise<Value>): () => Promise<Value> {
  let loading: Promise<Value> | null = null;
  return () => {
    // A failed load may be tried again by the next reply that needs it.
    loading ??= load().catch((error: unknown) => {
      loading = null;
      throw error;
    });
    return loading;
  };
}

/** rehype-katex with trust off: no \href, \url or \htmlClass commands reach the page. */
export const loadMathPlugin = once(async (): Promise<Pluggable> => {
  const [{ default: rehypeKatex }] = await Promise.all([import('rehype-katex'), import('katex/dist/katex.min.css')]);
  return [rehypeKatex, { trust: false, strict: 'ignore', throwOnError: false, output: 'htmlAndMathml' }];
});

// The high-contrast pair: every token colour reads at 4.5:1 or more on the code block's muted background.
export const HIGHLIGHT_THEMES = { light: 'github-light-high-contrast', dark: 'github-dark-high-contrast' } as const;

export type CodeHighlighter = Highlighter;

/**
 * The highlighter over the JavaScript regular-expression engine. The default engine compiles
 * WebAssembly, which the desktop shell's content security policy refuses. A grammar pattern that
 * JavaScript cannot express is skipped (forgiving), so such a language is highlighted a little
 * less, never not at all.
 */
export const loadHighlighter = once(async (): Promise<CodeHighlighter> => {
  const [{ createBundledHighlighter }, { bundledLanguages }, { bundledThemes }, { createJavaScriptRegexEngine }] = await Promise.all([
    import('shiki/core'),
    import('shiki/langs'),
    import('shiki/themes'),
    import('shiki/engine/javascript'),
  ]);
  const createHighlighter = createBundledHighlighter({ langs: bundledLanguages, themes: bundledThemes, engine: () => createJavaScriptRegexEngine({ forgiving: true }) });
  return createHighlighter({ themes: [HIGHLIGHT_THEMES.light, HIGHLIGHT_THEMES.dark], langs: [] });
});

let highlightTurn: Promise<unknown> = Promise.resolve();

/**
 * Runs `work` in a task of its own, after the work queued before it: highlighting many code blocks
 * at once (a long reply opening) then holds up input for one block at a time, not for all of them.
 */
export function inTurn<Value>(work: () => Value): Promise<Value> {
  const turn = highlightTurn.then(
    () =>
      new Promise<Value>((resolve, reject) => {
        setTimeout(() => {
          try {
            resolve(work());
          } catch (error) {
            reject(asError(error));
          }
        }, 0);
      }),
  );
  highlightTurn = turn.catch(() => undefined);
  return turn;
}

/** The highlighter with the language loaded; null for a language it does not know. */
export async function highlighterFor(language: string): Promise<CodeHighlighter | null> {
  const highlighter = await loadHighlighter();
  if (highlighter.getLoadedLanguages().includes(language)) return highlighter;
  const { bundledLanguages } = await import('shiki/langs');
  if (!Object.hasOwn(bundledLanguages, language)) return null;
  await highlighter.loadLanguage(language as BundledLanguage);
  return highlighter;
}

export const loadMermaid = once(async () => {
  const { default: mermaid } = await import('mermaid');
  // Strict: labels are text, click handlers of a diagram are dropped. A source that does not
  // parse draws no error graphic; the reply shows the source instead.
  mermaid.initialize({
    startOnLoad: false,
    securityLevel: 'strict',
    htmlLabels: false,
    suppressErrorRendering: true,
    secure: ['secure', 'securityLevel', 'startOnLoad', 'maxTextSize', 'htmlLabels', 'suppressErrorRendering'],
  });
  return mermaid;
});

export interface OnDemand<Value> {
  value: Value | null;
  error: Error | null;
}

/** The thrown value as an error object. */
export function asError(thrown: unknown): Error {
  return thrown instanceof Error ? thrown : new Error(String(thrown));
}

/**
 * The loaded value once `load` settles; nothing is loaded while `needed` is false. A load
 * failure is thrown while rendering, so the reply's boundary shows the plain text.
 */
export function useOnDemand<Value>(load: () => Promise<Value>, needed: boolean): Value | null {
  const [state, setState] = useState<OnDemand<Value>>({ value: null, error: null });
  useEffect(() => {
    if (!needed) return undefined;
    let live = true;
    load().then(
      (value) => live && setState({ value, error: null }),
      (error: unknown) => live && setState({ value: null, error: asError(error) }),
    );
    return () => {
      live = false;
    };
  }, [load, needed]);
  if (state.error !== null) throw state.error;
  return state.value;
}

interface PlainTextFallbackProps {
  text: string;
  children: ReactNode;
}

/** Shows the text as written when a part of the renderer failed to load; other errors go on up. */
export class PlainTextFallback extends Component<PlainTextFallbackProps, { failure: Error | null }> {
  override state: { failure: Error | null } = { failure: null };

  static getDerivedStateFromError(failure: unknown): { failure: Error } {
    return { failure: asError(failure) };
  }

  override render(): ReactNode {
    const { failure } = this.state;
    if (failure === null) return this.props.children;
    if (!isOnDemandLoadFailure(failure)) throw failure;
    return (
      <div data-slot="markdown-plain-text" className="whitespace-pre-wrap break-words">
        {this.props.text}
      </div>
    );
  }
}
