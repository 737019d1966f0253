// The records of the agent-run protocol "agent-stream/v1": the start body, the run as the server
// answers it, queued submissions and the external effects a run has caused.

export const AGENT_STREAM_PROTOCOL = 'agent-stream/v1';

export const WORKING_RUN_STATUSES = ['accepted', 'running', 'cancelling'] as const;
export const TERMINAL_RUN_STATUSES = ['completed', 'failed', 'cancelled'] as const;
export const RUN_STATUSES = [...WORKING_RUN_STATUSES, ...TERMINAL_RUN_STATUSES] as const;

export type WorkingRunStatus = (typeof WORKING_RUN_STATUSES)[number];
export type TerminalRunStatus = (typeof TERMINAL_RUN_STATUSES)[number];
export type AgentRunStatus = (typeof RUN_STATUSES)[number];

export function isRunStatus(value: unknown): value is AgentRunStatus {
  return typeof value === 'string' && (RUN_STATUSES as readonly string[]).includes(value);
}

export function isWorkingRunStatus(value: unknown): value is WorkingRunStatus {
  return typeof value === 'string' && (WORKING_RUN_STATUSES as readonly string[]).includes(value);
}

/** One external effect that a run has caused. */
export interface EffectBoundary {
  toolName: string;
  summary: string;
}

export function isEffectBoundary(value: unknown): value is EffectBoundary {
  if (typeof value !== 'object' || value === null) return false;
  const { toolName, summary } = value as Record<string, unknown>;
  return typeof toolName === 'string' && typeof summary === 'string';
}

/** The valid boundaries of a value that should be a list of them. */
export function validEffectBoundaries(value: unknown): EffectBoundary[] {
  return Array.isArray(value) ? value.filter(isEffectBoundary) : [];
}

export interface AgentRun {
  runId: string;
  status: AgentRunStatus;
  protocol?: string;
  code?: string;
  message?: string;
  retryAfterSeconds?: number;
  effects?: EffectBoundary[];
}

export const QUEUED_SUBMISSION_STATUSES = ['queued', 'steering', 'consumed', 'failed', 'deleted'] as const;
export type QueuedSubmissionStatus = (typeof QUEUED_SUBMISSION_STATUSES)[number];

export interface QueuedSubmission {
  disposition: 'queued';
  queueItemId: string;
  status: QueuedSubmissionStatus;
  sequence: number;
  version: number;
  /** false: the server holds the message until a stop the user asked for has finished. */
  visible?: boolean;
}

export interface SurfaceMention {
  type: string;
  id: string;
  name: string;
}

/** What the user had open when sending a turn. */
export interface WorkspaceContext {
  surface: string | null;
  openSurfaces: string[];
  selectedNodeId?: string;
  activeAppId?: string;
  mentions: SurfaceMention[];
}

export type AgentRunIntent = 'chat' | 'execute_approved_plan' | 'execute_pending_proposal' | 'resume_authorized_action';
export type AgentRunMode = 'agent' | 'plan';
export type AgentRunEffort = 'low' | 'medium' | 'high' | 'xhigh' | 'max';

export interface PlanReviewRef {
  planId: string;
  version: number;
  contentHash: string;
}

export interface InvokedSkill {
  id: string;
  args?: unknown;
}

/** The skill a turn invoked, with its name for display. */
export interface MessageSkill extends InvokedSkill {
  name?: string;
}

/** A file sent with a turn. uploadId is lower case. */
export interface AttachmentDescriptor {
  name: string;
  size?: number;
  contentType: string;
  uploadId?: string;
}

export interface TurnAnnotations {
  version: 1;
  items: unknown[];
}

/** The fields of a turn that the start body is made of. */
export interface AgentRunRequestFields {
  content: string;
  uploadIds?: readonly string[];
  annotations?: TurnAnnotations;
  workspaceContext?: WorkspaceContext;
  intent?: AgentRunIntent;
  mode?: AgentRunMode;
  planReview?: PlanReviewRef;
  invokedSkill?: InvokedSkill;
  authorizationId?: string;
  effort?: AgentRunEffort;
  retryOfRunId?: string;
}

/** The start body as sent, in its fixed key order. */
export interface AgentRunRequest {
  content: string;
  delivery: 'queue_if_busy';
  uploadIds?: string[];
  annotations?: TurnAnnotations;
  workspaceContext?: WorkspaceContext;
  intent?: Exclude<AgentRunIntent, 'chat'>;
  mode?: AgentRunMode;
  planReview?: PlanReviewRef;
  invokedSkill?: InvokedSkill;
  authorizationId?: string;
  effort?: AgentRunEffort;
  retryOfRunId?: string;
}

/**
 * The start body text of one attempt. Keys are written in the protocol's order and absent fields
 * are left out (never sent as null); the text is made once and reused byte for byte by every retry
 * and recover of the attempt.
 */
export function serializeAgentRunRequest(fields: AgentRunRequestFields): string {
  const body: AgentRunRequest = { content: fields.content, delivery: 'queue_if_busy' };
  const uploadIds = [...new Set(fields.uploadIds ?? [])];
  if (uploadIds.length > 0) body.uploadIds = uploadIds;
  if (fields.annotations !== undefined) body.annotations = fields.annotations;
  if (fields.workspaceContext !== undefined) body.workspaceContext = fields.workspaceContext;
  if (fields.intent !== undefined && fields.intent !== 'chat') body.intent = fields.intent;
  if (fields.mode !== undefined) body.mode = fields.mode;
  if (fields.planReview !== undefined) body.planReview = fields.planReview;
  if (fields.invokedSkill !== undefined) {
    const { id, args } = fields.invokedSkill;
    body.invokedSkill = args === undefined ? { id } : { id, args };
  }
  if (fields.authorizationId !== undefined) body.authorizationId = fields.authorizationId;
  if (fields.effort !== undefined) body.effort = fields.effort;
  if (fields.retryOfRunId !== undefined) body.retryOfRunId = fields.retryOfRunId;
  return JSON.stringify(body);
}
