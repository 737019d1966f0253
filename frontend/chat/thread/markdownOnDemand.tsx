// The parts of the reply renderer that load only when a reply needs them: TeX mathematics and the
// diagram renderer (AssistantMarkdown loads the renderer itself the same way, highlightCode the code
// highlighter).
// Each loads once per page. When one fails to load (an update replaced the files, the network
// dropped), the reply shows as plain text instead.
import { Component, useEffect, useState, type ReactNode } from 'react';
import type { Pluggable } from 'unified';
import { asError, once } from '../../platform/code';
import { isOnDemandLoadFailure } from '../../platform/routing';

export { asError, isOnDemandLoadFailure, once };

/** rehype-katex with trust off: no \href, \url or \htmlClass commands reach the page. */
export const loadMathPlugin = once(async (): Promise<Pluggable> => {
  const [{ default: rehypeKatex }] = await Promise.all([import('rehype-katex'), import('katex/dist/katex.min.css')]);
  return [rehypeKatex, { trust: false, strict: 'ignore', throwOnError: false, output: 'htmlAndMathml' }];
});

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
