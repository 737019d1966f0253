// Runs one dock: its state, the answer it builds once the questions are done, the one automatic
// send, retries with the same submission key, and the stored copy that survives a reload.
import { useCallback, useEffect, useLayoutEffect, useMemo, useReducer, useRef, useState, type Dispatch } from 'react';
import {
  MAX_TURN_CONTENT_LENGTH,
  buildDecisionAnswer,
  buildDecisionCancellation,
  decisionReceiptContent,
  type DecisionAnswerEntry,
  type DecisionSubmission,
} from './decisionAnswer';
import { activeQuestion, decisionDockReducer, initialDecisionDockState, type DecisionDockAction, type DecisionDockState } from './decisionDockState';
import { getDockStorage, loadDecisionDock, saveDecisionDock, type DockStorage } from './decisionDockStorage';
import type { DecisionRequest } from '../decisionRequests/decisionRequest';

/** How long the chat must stay idle before a queued answer counts as not sent. */
export const QUEUED_IDLE_GRACE_MS = 3000;

export const SUBMISSION_IDENTITY_UNAVAILABLE_TEXT = 'Secure decision submission identity is unavailable';
export const SUBMISSION_UNAVAILABLE_TEXT = 'Decision submission is unavailable';
export const SUBMISSION_FAILED_FALLBACK_TEXT = 'No se pudieron enviar las respuestas';

/**
 * How the host's send settled: accepted (a run started with the answer) or queued (the server holds
 * the answer until the agent is free). A send that cannot deliver rejects with the text to show.
 */
export type DecisionSendOutcome = 'accepted' | 'queued';
export type DecisionSubmit = (submission: DecisionSubmission) => Promise<DecisionSendOutcome | undefined>;

export type DecisionSubmissionStatus = 'idle' | 'submitting' | 'accepted' | 'queued' | 'error' | 'unsent';

export interface DecisionDockController {
  state: DecisionDockState;
  dispatch: Dispatch<DecisionDockAction>;
  submissionKey: string;
  submissionStatus: DecisionSubmissionStatus;
  submissionError: string | null;
  retrySubmission: () => void;
}

/** The controller's side of the `DecisionDock` view's props. */
export function decisionDockViewProps(dock: DecisionDockController) {
  return {
    state: dock.state,
    dispatch: dock.dispatch,
    submissionStatus: dock.submissionStatus,
    submissionError: dock.submissionError,
    onRetrySubmission: dock.retrySubmission,
  };
}

export interface DecisionDockControllerOptions {
  /** Whether the chat is free (no turn running); a queued answer returns to Retry once it is. */
  chatIdle?: boolean;
  storage?: DockStorage | null;
}

interface Start {
  state: DecisionDockState;
  submissionKey: string;
  submission: DecisionSubmission | null;
  accepted: boolean;
  status: DecisionSubmissionStatus;
}

/** Whether the platform can make submission keys; a dock cannot start without them. */
export function hasRandomUuid(): boolean {
  return typeof (globalThis.crypto as Crypto | undefined)?.randomUUID === 'function';
}

function newSubmissionKey(): string {
  const source = globalThis.crypto as Crypto | undefined;
  if (typeof source?.randomUUID !== 'function') throw new Error(SUBMISSION_IDENTITY_UNAVAILABLE_TEXT);
  return source.randomUUID();
}

function startOf(request: DecisionRequest, chatId: string, storage: DockStorage | null): Start {
  const stored = loadDecisionDock(storage, chatId, request);
  if (!stored) {
    return { state: initialDecisionDockState(request), submissionKey: newSubmissionKey(), submission: null, accepted: false, status: 'idle' };
  }
  const state: DecisionDockState = { ...initialDecisionDockState(request), ...stored.state };
  const status = stored.accepted ? 'accepted' : stored.submission ? 'unsent' : 'idle';
  return { state, submissionKey: stored.submissionKey, submission: stored.submission, accepted: stored.accepted, status };
}

function buildSubmission(state: DecisionDockState, submissionKey: string): DecisionSubmission {
  const request = state.request;
  const receipt = state.cancelled
    ? buildDecisionCancellation(request, activeQuestion(state).id)
    : buildDecisionAnswer(request, request.questions.map((question) => state.answers[question.id] as DecisionAnswerEntry));
  return Object.freeze({ receipt, content: decisionReceiptContent(receipt), submissionKey });
}

export function useDecisionDockController(
  request: DecisionRequest,
  chatId: string,
  submit: DecisionSubmit | undefined,
  options: DecisionDockControllerOptions = {},
): DecisionDockController {
  const storage = options.storage === undefined ? getDockStorage() : options.storage;
  const [start] = useState(() => startOf(request, chatId, storage));
  const [state, dispatch] = useReducer(decisionDockReducer, start.state);
  const [accepted, setAccepted] = useState(start.accepted);
  const [status, setStatus] = useState<DecisionSubmissionStatus>(start.status);
  const [error, setError] = useState<string | null>(null);
  // Whether the chat was seen working after the answer was queued.
  const [queuedSawWork, setQueuedSawWork] = useState(false);
  const inFlight = useRef(false);
  const autoSent = useRef(start.submission !== null);
  const latest = useRef({ submit, storage, chatId });
  useLayoutEffect(() => {
    latest.current = { submit, storage, chatId };
  });
  const submissionKey = start.submissionKey;

  // The answer follows from the finished state; a restored one rebuilds to the very same text.
  const built = useMemo(() => (state.completed || state.cancelled ? buildSubmission(state, submissionKey) : null), [state, submissionKey]);
  const oversize = built !== null && !state.cancelled && built.content.length > MAX_TURN_CONTENT_LENGTH;
  const submission = oversize ? null : built;

  // A queued answer offers Retry once the chat has stayed idle for a moment with the question still
  // pending: between the end of one run and the start of the queued turn the chat is briefly idle.
  const chatIdle = options.chatIdle ?? true;
  if (status === 'queued' && !chatIdle && !queuedSawWork) setQueuedSawWork(true);
  const idleWhileQueued = status === 'queued' && chatIdle && queuedSawWork;
  const [queuedIdleLasted, setQueuedIdleLasted] = useState(false);
  if (!idleWhileQueued && queuedIdleLasted) setQueuedIdleLasted(false);
  useEffect(() => {
    if (!idleWhileQueued) return undefined;
    const timer = setTimeout(() => setQueuedIdleLasted(true), QUEUED_IDLE_GRACE_MS);
    return () => clearTimeout(timer);
  }, [idleWhileQueued]);
  const shownStatus: DecisionSubmissionStatus = idleWhileQueued && queuedIdleLasted ? 'unsent' : status;

  const send = useCallback(async (toSend: DecisionSubmission, current: DecisionDockState) => {
    if (inFlight.current) return;
    inFlight.current = true;
    setStatus('submitting');
    setError(null);
    try {
      const host = latest.current.submit;
      if (!host) throw new Error(SUBMISSION_UNAVAILABLE_TEXT);
      const outcome = await host(toSend);
      if (outcome === 'queued') {
        setQueuedSawWork(false);
        setStatus('queued');
        return;
      }
      setAccepted(true);
      setStatus('accepted');
      const { storage: store, chatId: chat } = latest.current;
      saveDecisionDock(store, chat, current.request.decisionRequestId, { submissionKey: toSend.submissionKey, submission: toSend, accepted: true, state: current });
    } catch (failure) {
      setStatus('error');
      setError(failure instanceof Error && failure.message ? failure.message : SUBMISSION_FAILED_FALLBACK_TEXT);
    } finally {
      inFlight.current = false;
    }
  }, []);

  // After every change: unlock a move, reopen an oversize answer, store, and send once by itself.
  useEffect(() => {
    if (state.transitionLocked) {
      dispatch({ type: 'unlock_transition' });
      return;
    }
    if (oversize) {
      dispatch({ type: 'reopen_oversize_receipt' });
      return;
    }
    saveDecisionDock(storage, chatId, request.decisionRequestId, { submissionKey, submission, accepted, state });
    if (submission !== null && !accepted && !autoSent.current) {
      autoSent.current = true;
      void send(submission, state);
    }
  }, [state, oversize, submission, accepted, storage, chatId, request.decisionRequestId, submissionKey, send]);

  const retrySubmission = useCallback(() => {
    if (accepted || submission === null) return;
    void send(submission, state);
  }, [accepted, send, submission, state]);

  return { state, dispatch, submissionKey, submissionStatus: shownStatus, submissionError: error, retrySubmission };
}
