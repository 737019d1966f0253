// The state of one open question set and its transitions. The dock asks one question at a time;
// a move locks the state for one update so a double click or a repeated key cannot answer twice.
import { MAX_DECISION_TEXT_LENGTH, type DecisionAnswerEntry } from './decisionAnswer';
import type { DecisionQuestion, DecisionRequest } from '../decisionRequests/decisionRequest';

export interface DecisionDraft {
  optionIds: string[];
  text: string;
}

export interface DecisionDockState {
  request: DecisionRequest;
  activeIndex: number;
  answers: Record<string, DecisionAnswerEntry>;
  drafts: Record<string, DecisionDraft>;
  direction: 'forward' | 'backward';
  transitionLocked: boolean;
  completed: boolean;
  cancelled: boolean;
  turnTooLong: boolean;
}

export type DecisionDockAction =
  | { type: 'stage_option'; optionId: string }
  | { type: 'select_option'; optionId: string }
  | { type: 'set_text'; text: string }
  | { type: 'next' }
  | { type: 'back' }
  | { type: 'skip' }
  | { type: 'cancel' }
  | { type: 'unlock_transition' }
  | { type: 'reopen_oversize_receipt' };

const EMPTY_DRAFT: DecisionDraft = { optionIds: [], text: '' };

// The App design interview's question and option ids that its rules refer to.
const FILTERS_QUESTION = 'filters';
const COMPONENTS_QUESTION = 'components';
const NO_FILTER = 'none';
const TABLE_PIECE = 'table';
const FORMATTING_FILTER = 'formatting';

export function initialDecisionDockState(request: DecisionRequest): DecisionDockState {
  return {
    request,
    activeIndex: 0,
    answers: {},
    drafts: {},
    direction: 'forward',
    transitionLocked: false,
    completed: false,
    cancelled: false,
    turnTooLong: false,
  };
}

export function draftOf(state: Pick<DecisionDockState, 'drafts'>, questionId: string): DecisionDraft {
  return state.drafts[questionId] ?? EMPTY_DRAFT;
}

export function activeQuestion(state: DecisionDockState): DecisionQuestion {
  return state.request.questions[state.activeIndex] as DecisionQuestion;
}

/** Whether the interview's own rules apply: a brief of any package other than "contextual". */
function hasAppDesignRules(request: DecisionRequest): boolean {
  return request.appDesign !== undefined && request.appDesign.package !== 'contextual';
}

/** Whether an option cannot be chosen now: conditional formatting needs the detail table. */
export function isDecisionOptionDisabled(state: DecisionDockState, question: DecisionQuestion, optionId: string): boolean {
  if (!hasAppDesignRules(state.request) || question.id !== FILTERS_QUESTION || optionId !== FORMATTING_FILTER) return false;
  return !draftOf(state, COMPONENTS_QUESTION).optionIds.includes(TABLE_PIECE);
}

/** Whether the Skip button shows: never on the design interview's components and confirm steps. */
export function isSkipShown(request: DecisionRequest, question: DecisionQuestion): boolean {
  return request.appDesign === undefined || (question.id !== COMPONENTS_QUESTION && question.id !== 'confirm');
}

function toggled(request: DecisionRequest, question: DecisionQuestion, optionIds: readonly string[], optionId: string): string[] {
  if (optionIds.includes(optionId)) return optionIds.filter((id) => id !== optionId);
  if (hasAppDesignRules(request) && question.id === FILTERS_QUESTION) {
    return optionId === NO_FILTER ? [NO_FILTER] : [...optionIds.filter((id) => id !== NO_FILTER), optionId];
  }
  return [...optionIds, optionId];
}

/** Without the detail table, conditional formatting leaves the filters' draft and answer. */
function dropFormattingWithoutTable(state: DecisionDockState): DecisionDockState {
  if (!hasAppDesignRules(state.request) || draftOf(state, COMPONENTS_QUESTION).optionIds.includes(TABLE_PIECE)) return state;
  const filters = draftOf(state, FILTERS_QUESTION);
  const drafts = filters.optionIds.includes(FORMATTING_FILTER)
    ? { ...state.drafts, [FILTERS_QUESTION]: { ...filters, optionIds: filters.optionIds.filter((id) => id !== FORMATTING_FILTER) } }
    : state.drafts;
  const answer = state.answers[FILTERS_QUESTION];
  let answers = state.answers;
  if (answer?.kind === 'selected' && answer.optionIds.includes(FORMATTING_FILTER)) {
    const optionIds = answer.optionIds.filter((id) => id !== FORMATTING_FILTER);
    const others = Object.fromEntries(Object.entries(state.answers).filter(([questionId]) => questionId !== FILTERS_QUESTION));
    answers = optionIds.length > 0 ? { ...others, [FILTERS_QUESTION]: { questionId: FILTERS_QUESTION, kind: 'selected', optionIds } } : others;
  }
  return drafts === state.drafts && answers === state.answers ? state : { ...state, drafts, answers };
}

/**
 * Answering moves to the next question; after the last one the interview completes only when every
 * question holds an answer (a filters answer emptied by unchecking the table is gone), else it
 * returns to the first question without one.
 */
function answered(state: DecisionDockState, entry: DecisionAnswerEntry): DecisionDockState {
  const answers = { ...state.answers, [entry.questionId]: entry };
  const last = state.activeIndex === state.request.questions.length - 1;
  const unanswered = state.request.questions.findIndex((question) => answers[question.id] === undefined);
  const completed = last && unanswered === -1;
  return {
    ...state,
    answers,
    activeIndex: !last ? state.activeIndex + 1 : completed ? state.activeIndex : unanswered,
    completed,
    direction: 'forward',
    transitionLocked: true,
    turnTooLong: false,
  };
}

function withDraft(state: DecisionDockState, questionId: string, draft: DecisionDraft): DecisionDockState {
  return { ...state, drafts: { ...state.drafts, [questionId]: draft }, turnTooLong: false };
}

function optionAction(state: DecisionDockState, optionId: string, select: boolean): DecisionDockState {
  const question = activeQuestion(state);
  if (!question.options.some((option) => option.id === optionId) || isDecisionOptionDisabled(state, question, optionId)) return state;
  if (question.allowMultiple !== true) {
    const staged = withDraft(state, question.id, { optionIds: [optionId], text: '' });
    return select ? answered(staged, { questionId: question.id, kind: 'selected', optionIds: [optionId] }) : staged;
  }
  const optionIds = toggled(state.request, question, draftOf(state, question.id).optionIds, optionId);
  const next = withDraft(state, question.id, { optionIds, text: '' });
  return question.id === COMPONENTS_QUESTION ? dropFormattingWithoutTable(next) : next;
}

export function decisionDockReducer(state: DecisionDockState, action: DecisionDockAction): DecisionDockState {
  if (action.type === 'unlock_transition') return state.transitionLocked ? { ...state, transitionLocked: false } : state;
  if (action.type === 'reopen_oversize_receipt') {
    return state.completed ? { ...state, completed: false, turnTooLong: true, transitionLocked: false } : state;
  }
  if (state.completed || state.cancelled || state.transitionLocked) return state;
  const question = activeQuestion(state);
  switch (action.type) {
    case 'stage_option':
      return optionAction(state, action.optionId, false);
    case 'select_option':
      return optionAction(state, action.optionId, true);
    case 'set_text':
      return question.allowFreeText === true ? withDraft(state, question.id, { optionIds: [], text: action.text }) : state;
    case 'next': {
      const draft = draftOf(state, question.id);
      if (draft.text.length > MAX_DECISION_TEXT_LENGTH) return state;
      const text = draft.text.trim();
      if (text !== '') return answered(state, { questionId: question.id, kind: 'free_text', text });
      if (draft.optionIds.length > 0) return answered(state, { questionId: question.id, kind: 'selected', optionIds: [...draft.optionIds] });
      return state;
    }
    case 'back':
      return state.activeIndex === 0 ? state : { ...state, activeIndex: state.activeIndex - 1, direction: 'backward', transitionLocked: true };
    case 'skip':
      return answered(state, { questionId: question.id, kind: 'skipped' });
    case 'cancel':
      // Only where the question offers cancelling, so a cancellation can always be built.
      return question.allowCancel === true ? { ...state, cancelled: true } : state;
  }
}

/** Whether the main button may answer: something drafted and the text within its limit. */
export function canAnswerDraft(draft: DecisionDraft): boolean {
  if (draft.text.length > MAX_DECISION_TEXT_LENGTH) return false;
  return draft.text.trim() !== '' || draft.optionIds.length > 0;
}
