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
