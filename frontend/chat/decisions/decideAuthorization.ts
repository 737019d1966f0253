// The user's decision on the chat's authorization: the call, and what a refusal means once the
// request is read again. The caller holds the state; this returns what happened.
import { apiRoute, readJsonBody, requestApiAnswer } from '../../platform/api';
import { fieldsOf } from '../../platform/records';
import type { RequestFunction } from '../runs/followAgentRun';
import {
  authorizationDecisionBody,
  isAuthorizationExpired,
  readAgentAuthorization,
  reconcileDecisionConflict,
  type AgentAuthorization,
  type ApprovalSelection,
  type AuthorizationDecision,
  type DecisionConflict,
} from './agentAuthorization';

export type AuthorizationDecisionOutcome =
  /** The request's deadline passed; nothing was sent and it counts as expired. */
  | { kind: 'expired' }
  /** The server recorded the decision; its answer is the updated request. */
  | { kind: 'decided'; authorization: AgentAuthorization }
  /** The request was no longer pending; the conflict to show, if any. */
  | { kind: 'conflict'; conflict: DecisionConflict | null }
  /** Any other failure; a message to show, or null for the standard text. */
  | { kind: 'failed'; message: string | null };

export interface DecideAuthorizationInput {
  chatId: string;
  authorization: AgentAuthorization;
  decision: AuthorizationDecision;
  reason?: string;
  selection?: ApprovalSelection;
  now: number;
  /** Reads the chat's authorization again (its answer replaces the current one); may throw. */
  reread: () => Promise<AgentAuthorization | null>;
  request?: RequestFunction;
}

/** The server's refusal of the decision: what the conflict check needs of it. */
class DecisionRefused extends Error {
  override readonly name = 'DecisionRefused';

  constructor(
    readonly status: number,
    readonly code: string | null,
  ) {
    super(`the decision was refused: ${String(status)}`);
  }
}

async function errorCode(answer: Response): Promise<string | null> {
  try {
    const { code } = fieldsOf(await readJsonBody(answer));
    return typeof code === 'string' ? code : null;
  } catch {
    return null;
  }
}

export async function decideAuthorization(input: DecideAuthorizationInput): Promise<AuthorizationDecisionOutcome> {
  const { chatId, authorization, decision } = input;
  if (isAuthorizationExpired(authorization, input.now)) return { kind: 'expired' };
  const url = apiRoute('chats', chatId, 'agent-authorizations', authorization.id, 'decision');
  let answer: Response;
  try {
    answer = await requestApiAnswer(url, {
      method: 'POST',
      json: authorizationDecisionBody(decision, input.reason, input.selection),
      ...(input.request ? { fetch: input.request } : {}),
      readError: async (refusal) => (refusal === null ? new Error('no answer') : new DecisionRefused(refusal.status, await errorCode(refusal))),
    });
  } catch (error) {
    // No answer came: the standard text names the connection.
    if (!(error instanceof DecisionRefused)) return { kind: 'failed', message: null };
    let reread: AgentAuthorization | null;
    try {
      reread = await input.reread();
    } catch (readFailure) {
      return { kind: 'failed', message: readFailure instanceof Error && readFailure.message !== '' ? readFailure.message : null };
    }
    const reconciliation = reconcileDecisionConflict({ status: error.status, code: error.code }, reread);
    return reconciliation.kind === 'reconciled' ? { kind: 'conflict', conflict: reconciliation.conflict } : { kind: 'failed', message: null };
  }
  let updated: AgentAuthorization | null = null;
  try {
    updated = readAgentAuthorization(await readJsonBody(answer));
  } catch {
    updated = null;
  }
  // An answer that is not a request leaves the decision unconfirmed: the request is read again.
  if (updated === null) {
    try {
      updated = await input.reread();
    } catch {
      return { kind: 'failed', message: null };
    }
    if (updated === null) return { kind: 'failed', message: null };
  }
  return { kind: 'decided', authorization: updated };
}
