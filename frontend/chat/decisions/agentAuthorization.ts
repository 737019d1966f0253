// The chat's agent authorization as the client sees it: one pending request to run one exact
// action, read by hand from the server's answer (an unknown shape reads as none), with the rules
// that decide whether it expired, how a refused decision is reconciled, and the decision's body.
import { fieldsOf, isFilledText, isText, readList } from '../../platform/records';

export type AuthorizationStatus = 'pending' | 'approved' | 'rejected' | 'consumed' | 'expired';
const STATUSES: readonly string[] = ['pending', 'approved', 'rejected', 'consumed', 'expired'];

export interface AgentAuthorizationBatchFile {
  uploadId: string;
  automationId?: string;
  nodeId?: string;
  event?: string;
  filename?: string;
  /** The file was loaded before; the action will skip it. */
  alreadyProcessed?: boolean;
}

export interface AgentAuthorization {
  id: string;
  status: AuthorizationStatus;
  actionName: string;
  summary: string;
  /** "low", "moderate" or "high"; another value is shown as it is. */
  risk: string;
  reversible: boolean;
  consequence: string;
  createdAt: string;
  expiresAt: string;
  decisionReason?: string;
  batchFiles?: AgentAuthorizationBatchFile[];
}

function readBatchFile(value: unknown): AgentAuthorizationBatchFile | null {
  const fields = fieldsOf(value);
  if (!isFilledText(fields.uploadId)) return null;
  const file: AgentAuthorizationBatchFile = { uploadId: fields.uploadId };
  for (const name of ['automationId', 'nodeId', 'event', 'filename'] as const) {
    const part = fields[name];
    if (isFilledText(part)) file[name] = part;
  }
  if (typeof fields.alreadyProcessed === 'boolean') file.alreadyProcessed = fields.alreadyProcessed;
  return file;
}

/** The authorization of a server answer; null for an empty body or any other shape. */
export function readAgentAuthorization(value: unknown): AgentAuthorization | null {
  const fields = fieldsOf(value);
  const { id, status, actionName, summary, risk, reversible, consequence, createdAt, expiresAt, decisionReason, batchFiles } = fields;
  if (!isFilledText(id) || !isText(status) || !STATUSES.includes(status) || !isText(actionName)) return null;
  if (!isText(createdAt) || !isText(expiresAt)) return null;
  const authorization: AgentAuthorization = {
    id,
    status: status as AuthorizationStatus,
    actionName,
    summary: isText(summary) ? summary : '',
    risk: isText(risk) ? risk : '',
    reversible: reversible === true,
    consequence: isText(consequence) ? consequence : '',
    createdAt,
    expiresAt,
  };
  if (isFilledText(decisionReason)) authorization.decisionReason = decisionReason;
  if (Array.isArray(batchFiles)) authorization.batchFiles = readList(batchFiles, readBatchFile);
  return authorization;
}

/** A batch file's identity: its upload, automation, node and event joined with "|" (absent parts empty). */
export function batchFileKey(file: AgentAuthorizationBatchFile): string {
  return [file.uploadId, file.automationId ?? '', file.nodeId ?? '', file.event ?? ''].join('|');
}

/** Expired by the server, or still pending at or after its deadline; a deadline that does not parse never passes. */
export function isAuthorizationExpired(authorization: Pick<AgentAuthorization, 'status' | 'expiresAt'>, now: number): boolean {
  if (authorization.status === 'expired') return true;
  return authorization.status === 'pending' && Date.parse(authorization.expiresAt) <= now;
}

/** The upload ids of a pending authorization's batch files, for the sent-file cards; none otherwise. */
export function filesAwaitingApproval(authorization: AgentAuthorization | null): readonly string[] | undefined {
  if (authorization?.status !== 'pending' || !authorization.batchFiles || authorization.batchFiles.length === 0) return undefined;
  return authorization.batchFiles.map((file) => file.uploadId);
}

export type DecisionConflict = 'consumed' | 'rejected' | 'approved';

export type DecisionReconciliation = { kind: 'reconciled'; conflict: DecisionConflict | null } | { kind: 'error' };

export const AUTHORIZATION_NOT_PENDING_CODE = 'AUTHORIZATION_NOT_PENDING';
const CONFLICTS: readonly string[] = ['consumed', 'rejected', 'approved'];

/**
 * A refused decision: the server's "no longer pending" answer is reconciled with the request as read
 * again (its settled status becomes the conflict shown; an expired or other one shows none); any
 * other refusal is an error.
 */
export function reconcileDecisionConflict(failure: { status: number; code: string | null }, reread: AgentAuthorization | null): DecisionReconciliation {
  if (failure.status !== 409 || failure.code !== AUTHORIZATION_NOT_PENDING_CODE) return { kind: 'error' };
  const status = reread?.status;
  return { kind: 'reconciled', conflict: status !== undefined && CONFLICTS.includes(status) ? (status as DecisionConflict) : null };
}

export interface DecidedBatchFile {
  uploadId: string;
  automationId?: string;
  nodeId: string;
  event: string;
}

export type AuthorizationDecision = 'approved' | 'rejected';

/** What the approval adds to the decision: the kept files, when some of the batch were left out. */
export interface ApprovalSelection {
  files: readonly AgentAuthorizationBatchFile[];
}

export interface AuthorizationDecisionBody {
  decision: AuthorizationDecision;
  reason?: string;
  files?: DecidedBatchFile[];
}

/** The decision call's body: the trimmed reason of a rejection, the kept files of a partial approval. */
export function authorizationDecisionBody(decision: AuthorizationDecision, reason?: string, selection?: ApprovalSelection): AuthorizationDecisionBody {
  if (decision === 'rejected') return { decision, reason: (reason ?? '').trim() };
  const body: AuthorizationDecisionBody = { decision };
  if (selection) {
    body.files = selection.files.map((file) => ({
      uploadId: file.uploadId,
      ...(file.automationId !== undefined ? { automationId: file.automationId } : {}),
      nodeId: file.nodeId ?? '',
      event: file.event ?? '',
    }));
  }
  return body;
}
