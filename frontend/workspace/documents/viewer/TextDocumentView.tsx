// A text document: highlighted code for Python, JSON and TSX files of moderate length, shown in the
// read-only code viewer its host passes in (the app lends the automation studio's); any other
// text, or a longer one, as wrapped plain text. Plain text is drawn in pieces of whole lines that
// the browser lays out only near the view, so a text of megabytes opens without holding up the page;
// the pieces together hold the text as it is, for selecting, copying and finding in the page. The
// first pieces come in the first commit and the rest a few at a time in the tasks after it, so no
// commit holds up the page for long; until they come, an empty block of their height stands in.
import { memo, useEffect, useMemo, useState, type ComponentType } from 'react';
import { useTexts } from '../../../platform/i18n';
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
/** Pieces added per commit: the first screens at once, the rest in tasks of about this many. */
export const TEXT_PIECES_PER_STEP = 8;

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

/** How many of the pieces are drawn: the first step at once, then a step more per task until all are. */
function usePiecesDrawn(pieces: readonly string[]): number {
  const [drawn, setDrawn] = useState({ pieces, count: TEXT_PIECES_PER_STEP });
  // A new text starts again from its first step.
  if (drawn.pieces !== pieces) setDrawn({ pieces, count: TEXT_PIECES_PER_STEP });
  const count = drawn.pieces === pieces ? drawn.count : TEXT_PIECES_PER_STEP;
  useEffect(() => {
    if (count >= pieces.length) return undefined;
    const timer = setTimeout(() => setDrawn((current) => (current.pieces === pieces ? { pieces, count: current.count + TEXT_PIECES_PER_STEP } : current)), 0);
    return () => clearTimeout(timer);
  }, [pieces, count]);
  return Math.min(count, pieces.length);
}

// A piece not yet in view counts its lines unwrapped; once drawn, its own height is kept.
const TextPiece = memo(function TextPiece({ piece, lines }: { piece: string; lines: number }) {
  return (
    <span className="block" style={{ contentVisibility: 'auto', containIntrinsicBlockSize: `auto ${String(lines * TEXT_LINE_HEIGHT_PX)}px` }}>
      {piece}
    </span>
  );
});

export function TextDocumentView({ name, text, id, codeViewer: CodeViewerPanel = PlainCodeView }: TextDocumentViewProps) {
  const { t } = useTexts('projects');
  const language = documentCodeLanguage(name, text);
  const pieces = useMemo(() => (language === null ? textPieces(text) : []), [language, text]);
  const drawn = usePiecesDrawn(pieces);
  const pieceLines = useMemo(() => pieces.map(lineCount), [pieces]);
  const waitingLines = pieceLines.slice(drawn).reduce((sum, lines) => sum + lines, 0);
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
    <pre data-testid={id} aria-busy={drawn < pieces.length ? true : undefined} className="whitespace-pre-wrap break-words rounded-md bg-muted/40 p-3 font-mono text-[13px] leading-5 text-foreground">
      {pieces.slice(0, drawn).map((piece, index) => (
        <TextPiece key={index} piece={piece} lines={pieceLines[index] ?? 1} />
      ))}
      {waitingLines > 0 ? <span aria-hidden="true" data-text-waiting="" className="block" style={{ height: waitingLines * TEXT_LINE_HEIGHT_PX }} /> : null}
    </pre>
  );
}
