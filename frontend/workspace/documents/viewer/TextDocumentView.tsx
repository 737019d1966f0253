// A text document: highlighted code for Python, JSON and TSX files of moderate length, shown in the
// read-only code viewer its host passes in (the app lends the automation studio's); any other
// text, or a longer one, as wrapped plain text. Plain text is drawn in pieces of whole lines that
// the browser lays out only near the view, so a text of megabytes opens without holding up the page;
// the pieces together hold the text as it is, for selecting, copying and finding in the page.
import { useMemo, type ComponentType } from 'react';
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

/** Characters per piece of plain text at most, unless one line is longer. */
export const TEXT_PIECE_CHARS = 8_000;
/** The line height of plain text (13 px type, 20 px lines). */
const TEXT_LINE_HEIGHT_PX = 20;

/** The text cut after line breaks into pieces of at most `limit` characters (a longer line is a piece of its own). */
export function textPieces(text: string, limit = TEXT_PIECE_CHARS): string[] {
  const pieces: string[] = [];
  let start = 0;
  while (start < text.length) {
    let end = start + limit >= text.length ? text.length : text.lastIndexOf('\n', start + limit - 1) + 1;
    if (end <= start) {
      const next = text.indexOf('\n', start + limit);
      end = next < 0 ? text.length : next + 1;
    }
    pieces.push(text.slice(start, end));
    start = end;
  }
  return pieces;
}

function lineCount(piece: string): number {
  let count = 1;
  for (let at = piece.indexOf('\n'); at >= 0 && at < piece.length - 1; at = piece.indexOf('\n', at + 1)) count += 1;
  return count;
}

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
  const pieces = useMemo(() => (language === null ? textPieces(text) : []), [language, text]);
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
      {pieces.map((piece, index) => (
        // A piece not yet drawn counts its lines unwrapped; once drawn, its own height is kept.
        <span
          key={index}
          className="block"
          style={{ contentVisibility: 'auto', containIntrinsicBlockSize: `auto ${String(lineCount(piece) * TEXT_LINE_HEIGHT_PX)}px` }}
        >
          {piece}
        </span>
      ))}
    </pre>
  );
}
