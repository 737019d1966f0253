// The code highlighter of replies and code views, without React: it runs in the highlighter's worker and, where a
// worker cannot start, in the page (highlightCode chooses).
import type { Root } from 'hast';
import type { BundledLanguage, Highlighter } from 'shiki';
import { once } from './loadOnce';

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

/** The highlighter with the language loaded; null for a language it does not know. */
export async function highlighterFor(language: string): Promise<CodeHighlighter | null> {
  const highlighter = await loadHighlighter();
  if (highlighter.getLoadedLanguages().includes(language)) return highlighter;
  const { bundledLanguages } = await import('shiki/langs');
  if (!Object.hasOwn(bundledLanguages, language)) return null;
  await highlighter.loadLanguage(language as BundledLanguage);
  return highlighter;
}

/** The code as a highlighted tree in both themes (the light one by default). */
export function codeToTree(highlighter: CodeHighlighter, code: string, language: string): Root {
  return highlighter.codeToHast(code, { lang: language as BundledLanguage, themes: HIGHLIGHT_THEMES, defaultColor: 'light' });
}

/**
 * The code as the markup of its highlighted tree. A long view that draws many lines asks for this:
 * a tree of thousands of spans is slow to pass from the worker and to turn into markup in the page.
 */
export function codeToMarkup(highlighter: CodeHighlighter, code: string, language: string): string {
  return highlighter.codeToHtml(code, { lang: language as BundledLanguage, themes: HIGHLIGHT_THEMES, defaultColor: 'light' });
}

/** What the page asks the highlighter's worker: the tree, or its markup when `as` is "markup". */
export interface HighlightRequest {
  id: number;
  code: string;
  language: string;
  as?: 'markup';
}

/** The worker's answer: the tree or its markup (null for a language it does not know), or that it failed. */
export type HighlightAnswer = { id: number; root: Root | null } | { id: number; markup: string | null } | { id: number; failed: string };
