// The fake server's schedule actions over the schedules that tests put on chats (each chat's
// `scheduled` entries {id, title, status}): rename, delete, pause, resume and run now. A schedule
// is found on the chats of the caller's organization; every action is recorded as received, and
// tests can make the next actions of one kind fail or hold them until released.
import type { FakeChats } from './chats';
import { apiError, json, readBody, type FakeServer, type FakeServerArea, type RouteContext } from './fakeServerKit';

export type FakeScheduleAction = 'rename' | 'delete' | 'pause' | 'resume' | 'run-now';

export interface FakeScheduleReceipt {
  action: FakeScheduleAction;
  scheduleId: string;
  body: Record<string, unknown> | null;
}

type ScheduleServer = FakeServer & { readonly chats: FakeChats };

interface FoundSchedule {
  entries: unknown[];
  entry: Record<string, unknown>;
}

const PAUSABLE = new Set(['active', 'provisioning']);
const RESUMABLE = new Set(['paused', 'attention']);
const TITLE_LIMIT = 160;

export class FakeSchedules implements FakeServerArea {
  /** Every action, in the order received (failed ones included). */
  readonly received: FakeScheduleReceipt[] = [];
  /** Actions of these kinds answer 500 until removed. */
  readonly failing = new Set<FakeScheduleAction>();
  /** Actions of these kinds wait for `release` before they answer. */
  readonly held = new Set<FakeScheduleAction>();
  private readonly waiting: (() => void)[] = [];

  /** Lets every held action answer. */
  release(): void {
    for (const resume of this.waiting.splice(0)) resume();
  }

  install(server: FakeServer): void {
    const act = (action: FakeScheduleAction, change: (found: FoundSchedule, body: Record<string, unknown> | null) => Response) => async (context: RouteContext) => {
      if (!context.session) return apiError(401, 'UNAUTHORIZED', 'Sign in first');
      const scheduleId = context.params.scheduleId ?? '';
      const body = readBody(context.body);
      this.received.push({ action, scheduleId, body });
      if (this.held.has(action)) await new Promise<void>((resume) => this.waiting.push(resume));
      if (this.failing.has(action)) return apiError(500, 'SCHEDULE_UNAVAILABLE', 'The schedule service failed');
      const found = this.find(context.server as ScheduleServer, context.session.activeOrganizationId, scheduleId);
      if (!found) return apiError(404, 'NOT_FOUND', 'Schedule not found');
      return change(found, body);
    };
    const setStatus = (action: 'pause' | 'resume', allowed: ReadonlySet<string>, next: string, refusal: string) =>
      act(action, ({ entry }) => {
        if (!allowed.has(String(entry.status))) return apiError(409, refusal, refusal);
        entry.status = next;
        return json({ ...entry, state: next });
      });
    server.route(
      'PATCH',
      '/scheduled/:scheduleId/name',
      act('rename', ({ entry }, body) => {
        const title = typeof body?.title === 'string' ? body.title.trim() : '';
        if (title === '' || title.length > TITLE_LIMIT) return apiError(400, 'SCHEDULE_NAME_INVALID', 'SCHEDULE_NAME_INVALID');
        entry.title = title;
        return new Response(null, { status: 204 });
      }),
    );
    server.route(
      'DELETE',
      '/scheduled/:scheduleId',
      act('delete', ({ entries, entry }) => {
        entries.splice(entries.indexOf(entry), 1);
        return new Response(null, { status: 204 });
      }),
    );
    server.route('POST', '/scheduled/:scheduleId/pause', setStatus('pause', PAUSABLE, 'paused', 'SCHEDULE_CANNOT_PAUSE'));
    server.route('POST', '/scheduled/:scheduleId/resume', setStatus('resume', RESUMABLE, 'active', 'SCHEDULE_CANNOT_RESUME'));
    server.route(
      'POST',
      '/scheduled/:scheduleId/run-now',
      act('run-now', ({ entry }) => (entry.status === 'active' ? new Response(null, { status: 202 }) : apiError(409, 'SCHEDULE_NOT_ACTIVE', 'Activate or resume this schedule first.'))),
    );
  }

  private find(server: ScheduleServer, organizationId: string | null, scheduleId: string): FoundSchedule | null {
    for (const chat of server.chats.chats.values()) {
      if (chat.organizationId !== organizationId) continue;
      for (const entry of chat.scheduled) {
        if (typeof entry === 'object' && entry !== null && (entry as Record<string, unknown>).id === scheduleId) {
          return { entries: chat.scheduled, entry: entry as Record<string, unknown> };
        }
      }
    }
    return null;
  }
}
