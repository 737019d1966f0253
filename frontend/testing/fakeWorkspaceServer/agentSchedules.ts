// The fake server's agent schedules: the schedules agents created from chats, their pause, resume
// and cancel, the creation and renewal from an approved authorization, and the request for renewed
// authority, which answers a new pending authorization. Every write is recorded as received, and
// tests can make the next writes of one kind fail.
import { apiError, json, readBody, type FakeServer, type FakeServerArea } from './fakeServerKit';

export interface FakeAgentSchedule {
  id: string;
  chatId: string;
  name: string;
  recurrenceKind: string;
  cronExpression: string | null;
  intervalSeconds: number | null;
  timezone: string;
  nextRunAt: string | null;
  status: string;
  lastError: string | null;
}

export type FakeAgentScheduleWrite = 'pause' | 'resume' | 'cancel' | 'from-authorization' | 'renew-from-authorization' | 'renew-authorization';

/** One write as the server received it. */
export interface FakeAgentScheduleReceipt {
  write: FakeAgentScheduleWrite;
  /** The schedule the write names; null for the writes from an authorization. */
  scheduleId: string | null;
  body: Record<string, unknown> | null;
}

export class FakeAgentSchedules implements FakeServerArea {
  readonly schedules = new Map<string, FakeAgentSchedule>();
  /** Every write, in the order received (failed ones included). */
  readonly received: FakeAgentScheduleReceipt[] = [];
  /** Writes of these kinds answer 500 until removed. */
  readonly failing = new Set<FakeAgentScheduleWrite>();
  private nextNumber = 1;

  addSchedule(chatId: string, fields: Partial<FakeAgentSchedule> = {}): FakeAgentSchedule {
    const number = this.nextNumber++;
    const schedule: FakeAgentSchedule = {
      id: `agent-schedule-${String(number)}`,
      chatId,
      name: `Schedule ${String(number)}`,
      recurrenceKind: 'cron',
      cronExpression: '0 9 * * 1',
      intervalSeconds: null,
      timezone: 'Europe/Madrid',
      nextRunAt: null,
      status: 'active',
      lastError: null,
      ...fields,
    };
    this.schedules.set(schedule.id, schedule);
    return schedule;
  }

  install(server: FakeServer): void {
    const receive = (write: FakeAgentScheduleWrite, scheduleId: string | null, body: string): Response | null => {
      this.received.push({ write, scheduleId, body: readBody(body) });
      return this.failing.has(write) ? apiError(500, 'SCHEDULE_WRITE_FAILED', 'The schedule service failed') : null;
    };
    server.route('GET', '/agent-schedules', ({ session }) => {
      if (!session) return apiError(401, 'UNAUTHORIZED', 'Sign in first');
      return json([...this.schedules.values()]);
    });
    server.route('POST', '/agent-schedules/:scheduleId/:action', ({ session, params, body }) => {
      if (!session) return apiError(401, 'UNAUTHORIZED', 'Sign in first');
      const action = params.action;
      if (action !== 'pause' && action !== 'resume') return apiError(404, 'NOT_FOUND', 'No such schedule action');
      const schedule = this.schedules.get(params.scheduleId ?? '');
      const failure = receive(action, params.scheduleId ?? '', body);
      if (failure) return failure;
      if (!schedule) return apiError(404, 'NOT_FOUND', 'Schedule not found');
      schedule.status = action === 'pause' ? 'paused' : 'active';
      return new Response(null, { status: 204 });
    });
    server.route('DELETE', '/agent-schedules/:scheduleId', ({ session, params, body }) => {
      if (!session) return apiError(401, 'UNAUTHORIZED', 'Sign in first');
      const failure = receive('cancel', params.scheduleId ?? '', body);
      if (failure) return failure;
      const schedule = this.schedules.get(params.scheduleId ?? '');
      if (!schedule) return apiError(404, 'NOT_FOUND', 'Schedule not found');
      schedule.status = 'cancelled';
      return new Response(null, { status: 204 });
    });
    server.route('POST', '/agent-schedules/:scheduleId/renew-authorization', ({ session, params, body }) => {
      if (!session) return apiError(401, 'UNAUTHORIZED', 'Sign in first');
      const failure = receive('renew-authorization', params.scheduleId ?? '', body);
      if (failure) return failure;
      const schedule = this.schedules.get(params.scheduleId ?? '');
      if (!schedule) return apiError(404, 'NOT_FOUND', 'Schedule not found');
      const createdAt = new Date().toISOString();
      const authorization = {
        id: `authorization-renew-${schedule.id}-${String(this.nextNumber++)}`,
        status: 'pending',
        actionName: 'renew_agent_schedule',
        createdAt,
        expiresAt: new Date(Date.parse(createdAt) + 3_600_000).toISOString(),
      };
      return json({ authorization });
    });
    for (const write of ['from-authorization', 'renew-from-authorization'] as const) {
      server.route('POST', `/agent-schedules/${write}`, ({ session, body }) => {
        if (!session) return apiError(401, 'UNAUTHORIZED', 'Sign in first');
        const failure = receive(write, null, body);
        if (failure) return failure;
        if (typeof readBody(body)?.authorizationId !== 'string') return apiError(400, 'INVALID_REQUEST', 'authorizationId is required');
        return new Response(null, { status: 201 });
      });
    }
  }
}
