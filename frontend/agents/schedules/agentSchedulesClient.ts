// The agent-schedules API: the schedules an agent created from a chat, the items that wait for the
// user's attention, and the writes a chat makes on them. Each write that fails raises a plain error
// with the text the chat may show; the reads know nothing yet and answer empty lists.
import { apiRoute, requestApi, requestApiJson } from '../../platform/api';
import { fieldsOf } from '../../platform/records';

/** One schedule an agent created, as the chat's schedule card shows it. */
export interface AgentScheduleSummary {
  id: string;
  /** The chat that owns the schedule. */
  chatId: string;
  name: string;
  /** "cron", or another value for an interval. */
  recurrenceKind: string;
  cronExpression: string | null;
  intervalSeconds: number | null;
  timezone: string;
  nextRunAt: string | null;
  /** "active", "paused", "attention", "cancelled" and others. */
  status: string;
  lastError: string | null;
}

export type AttentionItemKind = 'approval' | 'business_input' | 'schedule_authority' | 'schedule_notification';

/** Something a schedule asks of the user. */
export interface AttentionItem {
  id: string;
  chatId: string;
  kind: AttentionItemKind;
  title: string;
  /** What happened, such as "occurrence_failed"; null when the item does not say. */
  event: string | null;
}

/** The actions a schedule card runs on one schedule; "cancel" deletes it. */
export type AgentScheduleAction = 'pause' | 'resume' | 'cancel';

/** How long renewed authority lasts: thirty days. */
export const RENEWED_AUTHORITY_MS = 2_592_000_000;

export const SCHEDULE_UPDATE_FAILED = 'Could not update the schedule';
export const SCHEDULE_CREATE_FAILED = 'Could not create the approved schedule';
export const SCHEDULE_RENEW_FAILED = 'Could not renew the approved schedule';
export const AUTHORITY_REQUEST_FAILED = 'Could not request renewed authority';

/** The agent schedules the user can see. Reads nothing yet: the list stays empty. */
export function fetchAgentSchedules(): Promise<AgentScheduleSummary[]> {
  return Promise.resolve([]);
}

/** The items that wait for the user's attention. Reads nothing yet: the list stays empty. */
export function fetchAttentionItems(): Promise<AttentionItem[]> {
  return Promise.resolve([]);
}

async function write(failure: string, send: () => Promise<void>): Promise<void> {
  try {
    await send();
  } catch {
    throw new Error(failure);
  }
}

/** Pauses or resumes a schedule, or cancels it (a delete). */
export function runAgentScheduleAction(scheduleId: string, action: AgentScheduleAction): Promise<void> {
  return write(SCHEDULE_UPDATE_FAILED, () =>
    action === 'cancel'
      ? requestApi(apiRoute('agent-schedules', scheduleId), { method: 'DELETE' })
      : requestApi(apiRoute('agent-schedules', scheduleId, action), { method: 'POST' }),
  );
}

/** Turns an approved authorization to schedule a task into a schedule. */
export function createScheduleFromAuthorization(authorizationId: string): Promise<void> {
  return write(SCHEDULE_CREATE_FAILED, () =>
    requestApi(apiRoute('agent-schedules', 'from-authorization'), { method: 'POST', json: { authorizationId } }),
  );
}

/** Renews a schedule's authority from an approved renewal authorization. */
export function renewScheduleFromAuthorization(authorizationId: string): Promise<void> {
  return write(SCHEDULE_RENEW_FAILED, () =>
    requestApi(apiRoute('agent-schedules', 'renew-from-authorization'), { method: 'POST', json: { authorizationId } }),
  );
}

/**
 * Asks for renewed authority lasting thirty days from `now`; answers the pending authorization the
 * user must approve, or null when the answer carries none.
 */
export async function requestRenewedAuthority(scheduleId: string, now: number = Date.now()): Promise<unknown> {
  try {
    return await requestApiJson(apiRoute('agent-schedules', scheduleId, 'renew-authorization'), {
      method: 'POST',
      json: { authorityExpiresAt: new Date(now + RENEWED_AUTHORITY_MS).toISOString() },
      parse: (value) => fieldsOf(value).authorization ?? null,
    });
  } catch {
    throw new Error(AUTHORITY_REQUEST_FAILED);
  }
}
