// The schedules API as the workspace reads it: one request function with its own error class
// (an unreachable or failing service reads as SCHEDULE_UNAVAILABLE), the schedule record's fields
// the chat layouts show, a chat's schedules, and the writes of a schedule's actions menu.
import { ApiRequestError, apiErrorText, apiRoute, readApiErrorInfo, requestApiJson, withFallbackErrorCode } from '../../platform/api';
import { fieldsOf, isText, readList } from '../../platform/records';

export interface Schedule {
  id: string;
  /** May be empty: shown as "Untitled Scheduled". */
  title: string;
  status: string;
  nextRunAt: string | null;
}

/** A failed schedules request; its info is the code the error texts know. */
export class ScheduledRequestError extends ApiRequestError {}

export function readSchedule(value: unknown): Schedule | null {
  const fields = fieldsOf(value);
  if (!isText(fields.id) || fields.id === '') return null;
  return {
    id: fields.id,
    title: isText(fields.title) ? fields.title : '',
    status: isText(fields.status) ? fields.status : '',
    nextRunAt: isText(fields.nextRunAt) ? fields.nextRunAt : null,
  };
}

async function readScheduledError(answer: Response | null): Promise<ScheduledRequestError> {
  if (answer === null || answer.status >= 500) return new ScheduledRequestError({ code: 'SCHEDULE_UNAVAILABLE' });
  return new ScheduledRequestError(withFallbackErrorCode(await readApiErrorInfo(answer), 'SCHEDULE_LOAD_FAILED'));
}

export interface ScheduledRequestInit {
  /** GET unless given. */
  method?: string;
  /** Sent as the JSON body. */
  json?: unknown;
  signal?: AbortSignal;
}

/** A JSON request to the schedules API; any failure raises `ScheduledRequestError`. */
export async function scheduledRequest<T>(
  segments: readonly [string, ...string[]],
  parse: (value: unknown) => T,
  init: ScheduledRequestInit = {},
): Promise<T> {
  const { signal } = init;
  try {
    return await requestApiJson(apiRoute(...segments), { ...init, readError: readScheduledError, parse });
  } catch (error) {
    if (signal?.aborted || error instanceof ScheduledRequestError) throw error;
    throw new ScheduledRequestError({ code: 'SCHEDULE_UNAVAILABLE' });
  }
}

/** The schedules of one chat; an answer that is not a list gives none. */
export function fetchChatSchedules(chatId: string, signal?: AbortSignal): Promise<Schedule[]> {
  return scheduledRequest(['chats', chatId, 'scheduled'], (value) => readList(value, readSchedule), { signal });
}

/** The answer of a write whose body the client does not read. */
const ignoreAnswer = (): void => undefined;

export function renameSchedule(id: string, title: string): Promise<void> {
  return scheduledRequest(['scheduled', id, 'name'], ignoreAnswer, { method: 'PATCH', json: { title } });
}

export function deleteSchedule(id: string): Promise<void> {
  return scheduledRequest(['scheduled', id], ignoreAnswer, { method: 'DELETE' });
}

// Pause and resume answer the schedule; the actions menu reloads its views through the window event
// instead of reading it.
export function pauseSchedule(id: string): Promise<void> {
  return scheduledRequest(['scheduled', id, 'pause'], ignoreAnswer, { method: 'POST' });
}

export function resumeSchedule(id: string): Promise<void> {
  return scheduledRequest(['scheduled', id, 'resume'], ignoreAnswer, { method: 'POST' });
}

export function runScheduleNow(id: string): Promise<void> {
  return scheduledRequest(['scheduled', id, 'run-now'], ignoreAnswer, { method: 'POST' });
}

const FALLBACK_CODES = { load: 'SCHEDULE_LOAD_FAILED', save: 'SCHEDULE_SAVE_FAILED', preview: 'SCHEDULE_PREVIEW_FAILED' } as const;

/** The text of a failed schedules request: the error's own text, else the action's fallback. */
export function scheduleErrorMessage(error: unknown, action: keyof typeof FALLBACK_CODES): string {
  return apiErrorText(error instanceof ScheduledRequestError ? error.info : { code: FALLBACK_CODES[action] });
}
