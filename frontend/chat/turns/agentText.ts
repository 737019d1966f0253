// What the chat shows of an agent's text. The agent ends a reply with control blocks (a question,
// a plan review, an action approval) that their own views show, and may wrap tool traffic in
// <tools> tags; neither is ever displayed as text.

/** Starts a control block: everything from it to the end of the text is cut. */
const CONTROL_BLOCK_START = /\[(?:AskUserQuestion|PlanReview|ExactActionApproval)(?: controls)?\]/;
const TOOLS_BLOCK = /<tools\b[^>]*>[\s\S]*?<\/tools\s*>/gi;
const TOOLS_TAG = /<\/?tools\b[^>]*>/gi;
const BLANK_LINE_RUN = /\n{3,}/g;

export const ASK_USER_QUESTION_MARKER = '[AskUserQuestion]';

/** The displayable part of an agent's text. */
export function stripAgentControlBlocks(text: string): string {
  const start = text.search(CONTROL_BLOCK_START);
  const beforeControls = start < 0 ? text : text.slice(0, start);
  return beforeControls.replace(TOOLS_BLOCK, '').replace(TOOLS_TAG, '').replace(BLANK_LINE_RUN, '\n\n').trim();
}
