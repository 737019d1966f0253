// What the chat shows of an agent's text. The agent ends a reply with control blocks (a question,
// a plan review, an action approval) that their own views show, and may wrap tool traffic in
// <tools> tags; neither is ever displayed as text.

/** Starts a control block: everything from it to the end of the text is cut. */
const CONTROL_BLOCK_START = /\[(?:AskUserQuestion|PlanReview|ExactActionApproval)(?: controls)?\]/;
// A tag named exactly "tools" (not "tools-list"); attributes are bounded so that a crafted text
// cannot make the search scan to its end from every "<tools".
const TOOLS_OPEN = /<tools(?=[\s/>])[^>]{0,1024}>/gi;
const TOOLS_CLOSE = /<\/tools\s*>/gi;
const TOOLS_TAG = /<\/?tools(?=[\s/>])[^>]{0,1024}>/gi;
const BLANK_LINE_RUN = /\n{3,}/g;

export const ASK_USER_QUESTION_MARKER = '[AskUserQuestion]';

/** The displayable part of an agent's text. */
export function stripAgentControlBlocks(text: string): string {
  const start = text.search(CONTROL_BLOCK_START);
  const beforeControls = start < 0 ? text : text.slice(0, start);
  return withoutToolsBlocks(beforeControls).replace(TOOLS_TAG, '').replace(BLANK_LINE_RUN, '\n\n').trim();
}

/** The text without each <tools …> … </tools> block, in one pass. */
function withoutToolsBlocks(text: string): string {
  let kept = '';
  let at = 0;
  for (;;) {
    TOOLS_OPEN.lastIndex = at;
    const open = TOOLS_OPEN.exec(text);
    if (!open) break;
    TOOLS_CLOSE.lastIndex = open.index + open[0].length;
    const close = TOOLS_CLOSE.exec(text);
    // Without a closing tag after this opening there is none after any later one either.
    if (!close) break;
    kept += text.slice(at, open.index);
    at = close.index + close[0].length;
  }
  return kept + text.slice(at);
}

/**
 * What a streamed text leaves for its next delta while it holds no control block and no tools
 * tag: then its display is its text with runs of blank lines shrunk and the ends trimmed, which a
 * delta extends in time proportional to the delta alone, however long the text has grown.
 */
export interface PlainTextProgress {
  /** The last characters received: a marker or tag that a delta completes starts among them. */
  tail: string;
  /** The white space at the end of what was received, which the next delta may carry on. */
  trailingSpace: string;
}

/** Longer than any control-block marker, so one completed by a delta starts within it. */
const MARKER_WINDOW = 64;
// The start of a marker or of a tools tag, written out or not: either makes a text not plain.
const MARKER_START = /\[(?:AskUserQuestion|PlanReview|ExactActionApproval)/;
const TOOLS_TAG_START = /<\/?tools/i;

function trailingWhiteSpace(text: string): string {
  return text.slice(text.trimEnd().length);
}

/** The progress of a first delta, or null when it is not plain. */
export function startPlainText(delta: string): PlainTextProgress | null {
  if (MARKER_START.test(delta) || TOOLS_TAG_START.test(delta)) return null;
  return { tail: delta.slice(-MARKER_WINDOW), trailingSpace: trailingWhiteSpace(delta) };
}

/**
 * stripAgentControlBlocks of the received text and `delta`, from `shown` (that of the received
 * text, which is plain with `progress`) and the delta alone; null when the delta may make the
 * text hold a control block or a tools tag, so that the whole text must be stripped again.
 */
export function extendPlainText(shown: string, progress: PlainTextProgress, delta: string): { shown: string; progress: PlainTextProgress } | null {
  const tail = progress.tail + delta;
  if (MARKER_START.test(tail) || TOOLS_TAG_START.test(tail)) return null;
  // The shown text ends in what is not white space, so a run of blank lines cannot reach back into it.
  const added = (progress.trailingSpace + delta).replace(BLANK_LINE_RUN, '\n\n');
  const extended = shown === '' ? added.trim() : shown + added.trimEnd();
  // Until something other than white space arrives, all of it is trimmed away at the start.
  const trailingSpace = extended === '' ? '' : trailingWhiteSpace(added);
  return { shown: extended, progress: { tail: tail.slice(-MARKER_WINDOW), trailingSpace } };
}
