// The schedules API as the workspace reads it: one request function with its own error class
// (an unreachable or failing service reads as SCHEDULE_UNAVAILABLE), the schedule record's fields
// the chat layouts show, and a chat's schedules.
import { ApiRequestError, apiRoute, fieldsOf, isText, readApiErrorInfo, readList, requestApiJson, withFallbackErrorCode } from '../../platform';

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

/** A JSON request to the schedules API; any failure raises `ScheduledRequestError`. */
export async function scheduledRequest<T>(segments: readonly [string, ...string[]], parse: (value: unknown) => T, signal?: AbortSignal): Promise<T> {
  try {
    return await requestApiJson(apiRoute(...segments), { signal, readError: readScheduledError, parse });
  } catch (error) {
    if (signal?.aborted || error instanceof ScheduledRequestError) throw error;
    throw new ScheduledRequestError({ code: 'SCHEDULE_UNAVAILABLE' });
  }
}

/** The schedules of one chat; an answer that is not a list gives none. */
export function fetchChatSchedules(chatId: string, signal?: AbortSignal): Promise<Schedule[]> {
  return scheduledRequest(['chats', chatId, 'scheduled'], (value) => readList(value, readSchedule), signal);
}
