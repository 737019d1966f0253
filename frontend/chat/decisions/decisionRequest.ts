// The agent's question set: how it is read from the end of an assistant message (or from a run's
// client action) and the rules a request must meet before the dock shows it. A request that breaks
// any rule is refused whole, so the user never sees a half-valid question.
import { isValidAppDesignBrief, type AppDesignBrief } from '../../apps/contracts';

export const ASK_USER_QUESTION_MARKER = '[AskUserQuestion]';
export const LEGACY_DECISION_ID_PREFIX = 'legacy_';
const MAX_LEGACY_BASE_LENGTH = 121;

export interface DecisionOption {
  id: string;
  label: string;
  description?: string;
}

export interface DecisionQuestion {
  id: string;
  prompt: string;
  options: DecisionOption[];
  recommendedOptionId?: string;
  allowMultiple?: boolean;
  allowFreeText?: boolean;
  allowCancel?: boolean;
}

export interface DecisionRequest {
  version: 1;
  decisionRequestId: string;
  questions: DecisionQuestion[];
  appDesign?: AppDesignBrief;
}

type Fields = Record<string, unknown>;

function isObject(value: unknown): value is Fields {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

/** A text of the given length with no white space at either end. */
function isCleanText(value: unknown, max: number): value is string {
  return typeof value === 'string' && value.length >= 1 && value.length <= max && value.trim() === value;
}

function isOptionalBoolean(value: unknown): value is boolean | undefined {
  return value === undefined || typeof value === 'boolean';
}

function hasUniqueIds(items: readonly { id: string }[]): boolean {
  return new Set(items.map((item) => item.id)).size === items.length;
}

function readOption(value: unknown): DecisionOption | null {
  if (!isObject(value)) return null;
  const { id, label, description } = value;
  if (!isCleanText(id, 64) || !isCleanText(label, 200)) return null;
  if (description !== undefined && !isCleanText(description, 500)) return null;
  return description === undefined ? { id, label } : { id, label, description };
}

function readQuestion(value: unknown): DecisionQuestion | null {
  if (!isObject(value)) return null;
  const { id, prompt, options, recommendedOptionId, allowMultiple, allowFreeText, allowCancel } = value;
  if (!isCleanText(id, 64) || !isCleanText(prompt, 500)) return null;
  if (!Array.isArray(options) || options.length < 1 || options.length > 4) return null;
  const read = options.map(readOption);
  if (read.some((option) => option === null)) return null;
  const checked = read as DecisionOption[];
  if (!hasUniqueIds(checked)) return null;
  if (recommendedOptionId !== undefined) {
    if (!isCleanText(recommendedOptionId, 64) || !checked.some((option) => option.id === recommendedOptionId)) return null;
  }
  if (!isOptionalBoolean(allowMultiple) || !isOptionalBoolean(allowFreeText) || !isOptionalBoolean(allowCancel)) return null;
  const question: DecisionQuestion = { id, prompt, options: checked };
  if (recommendedOptionId !== undefined) question.recommendedOptionId = recommendedOptionId;
  if (allowMultiple !== undefined) question.allowMultiple = allowMultiple;
  if (allowFreeText !== undefined) question.allowFreeText = allowFreeText;
  if (allowCancel !== undefined) question.allowCancel = allowCancel;
  return question;
}

/**
 * The request in the value, or null when any rule is broken. A request without both a version and
 * an id is an older form: its id becomes "legacy_" and the legacy base (the carrying message's id,
 * at most 121 characters, so the whole id stays within 128).
 */
export function validateDecisionRequest(value: unknown, legacyBase: string): DecisionRequest | null {
  if (!isObject(value)) return null;
  let decisionRequestId: string;
  if (value.version === undefined && value.decisionRequestId === undefined) {
    if (legacyBase.length < 1 || legacyBase.length > MAX_LEGACY_BASE_LENGTH) return null;
    decisionRequestId = LEGACY_DECISION_ID_PREFIX + legacyBase;
  } else {
    if (value.version !== 1 || !isCleanText(value.decisionRequestId, 128)) return null;
    decisionRequestId = value.decisionRequestId;
  }
  const { questions, appDesign } = value;
  if (!Array.isArray(questions) || questions.length < 1 || questions.length > 4) return null;
  const read = questions.map(readQuestion);
  if (read.some((question) => question === null)) return null;
  const checked = read as DecisionQuestion[];
  if (!hasUniqueIds(checked)) return null;
  if (appDesign !== undefined && !isValidAppDesignBrief(appDesign)) return null;
  const request: DecisionRequest = { version: 1, decisionRequestId, questions: checked };
  if (appDesign !== undefined) request.appDesign = appDesign;
  return request;
}

/**
 * The request carried after the last question marker of a message: only the first line after the
 * marker counts, so JSON that starts on a later line is no request.
 */
export function parseAskUserQuestion(content: string, messageId: string): DecisionRequest | null {
  const at = content.lastIndexOf(ASK_USER_QUESTION_MARKER);
  if (at < 0) return null;
  const firstLine = content.slice(at + ASK_USER_QUESTION_MARKER.length).trimStart().split('\n', 1)[0]?.trim() ?? '';
  try {
    return validateDecisionRequest(JSON.parse(firstLine), messageId);
  } catch {
    return null;
  }
}
