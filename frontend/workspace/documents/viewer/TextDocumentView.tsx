// A text document: highlighted code for Python, JSON and TSX files of moderate length, shown in the
// read-only code viewer its host passes in (the app lends the automation studio's); any other
// text, or a longer one, as wrapped plain text.
import type { ComponentType } from 'react';
import { useTexts } from '../../../platform';
import { PlainCodeView, type CodeViewerPanelProps } from './PlainCodeView';

export { PlainCodeView, type CodeViewerPanelProps };

/** Longer texts stay plain: highlighting them would hold up the page. */
export const CODE_HIGHLIGHT_LIMIT = 50_000;

const CODE_LANGUAGES: readonly (readonly [string, string])[] = [
  ['.py', 'python'],
  ['.json', 'json'],
  ['.tsx', 'tsx'],
];

/** The language the text is highlighted as, or null for plain text. */
export function documentCodeLanguage(name: string, text: string): string | null {
  if (text.length > CODE_HIGHLIGHT_LIMIT) return null;
  const lowered = name.toLowerCase();
  return CODE_LANGUAGES.find(([ending]) => lowered.endsWith(ending))?.[1] ?? null;
}

export interface TextDocumentViewProps {
  name: string;
  text: string;
  /** The element identifier (`data-testid`). */
  id: string;
  codeViewer?: ComponentType<CodeViewerPanelProps>;
}

export function TextDocumentView({ name, text, id, codeViewer: CodeViewerPanel = PlainCodeView }: TextDocumentViewProps) {
  const { t } = useTexts('projects');
  const language = documentCodeLanguage(name, text);
  if (language !== null) {
    return (
      <CodeViewerPanel
        code={text}
        language={language}
        testId={`${id}-source`}
        copyLabel={t('documents.viewer.copyCode')}
        copyDescription={t('documents.viewer.copyCodeDescription')}
      />
    );
  }
  return (
    <pre data-testid={id} className="whitespace-pre-wrap break-words rounded-md bg-muted/40 p-3 font-mono text-[13px] leading-5 text-foreground">
      {text}
    </pre>
  );
}
