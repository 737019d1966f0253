// Texts that messages carry for the agent and the client but that the thread never shows: the
// decision receipt after an answer to an agent question, and the internal turns that steer the
// agent after an approval.

export const DECISION_RECEIPT_MARKER = '[DecisionReceipt]';

/** The text before the last decision receipt marker, trimmed; the whole text without a marker. */
export function stripDecisionReceipt(text: string): string {
  const at = text.lastIndexOf(DECISION_RECEIPT_MARKER);
  return at < 0 ? text : text.slice(0, at).trim();
}

/** Whether the text carries a decision receipt marker. */
export function hasDecisionReceipt(text: string): boolean {
  return text.includes(DECISION_RECEIPT_MARKER);
}

/**
 * The request id of the decision receipt that follows the last marker, or undefined when there is
 * none or it does not read as a receipt object.
 */
export function decisionReceiptRequestId(text: string): string | undefined {
  const at = text.lastIndexOf(DECISION_RECEIPT_MARKER);
  if (at < 0) return undefined;
  try {
    const receipt: unknown = JSON.parse(text.slice(at + DECISION_RECEIPT_MARKER.length).trim());
    if (typeof receipt !== 'object' || receipt === null) return undefined;
    const { decisionRequestId } = receipt as Record<string, unknown>;
    return typeof decisionRequestId === 'string' && decisionRequestId.trim() !== '' ? decisionRequestId : undefined;
  } catch {
    return undefined;
  }
}

export const RESUME_APPROVED_ACTION_MESSAGE = '[Agent internal: resume approved action]';
export const START_APPROVED_TASK_MESSAGE = '[Agent internal: start approved task]';
export const APP_PUBLISHED_OUTSIDE_CHAT_MESSAGE =
  '[Agent internal: the App was published from its panel, so the pending publish approval was retired. Continue from the published state.]';
/** The older form of the resume turn, still found in stored transcripts. */
export const LEGACY_CONTINUE_APPROVED_ACTION_MESSAGE = 'Continue the approved action';

const INTERNAL_CONTROL_MESSAGES: ReadonlySet<string> = new Set([
  RESUME_APPROVED_ACTION_MESSAGE,
  START_APPROVED_TASK_MESSAGE,
  APP_PUBLISHED_OUTSIDE_CHAT_MESSAGE,
  LEGACY_CONTINUE_APPROVED_ACTION_MESSAGE,
]);

/** Whether the trimmed text is one of the internal turns that are sent but never shown. */
export function isInternalControlMessage(text: string): boolean {
  return INTERNAL_CONTROL_MESSAGES.has(text.trim());
}
