// The user's personal agent settings (instructions and learning from chats) and the personal
// memories added from the settings page. An answer outside 2xx fails with its status, so the page
// can tell a change made elsewhere (409) from other refusals.
import { apiRoute, requestApiJson } from '../../platform/api';
import { fieldsOf, isText, requireRecord } from '../../platform/records';

export interface PersonalizationSettings {
  instructions: string;
  automaticMemory: boolean;
  version: number;
}

export const MAX_INSTRUCTIONS_LENGTH = 4000;

export function readPersonalizationSettings(value: unknown): PersonalizationSettings | null {
  const { instructions, automaticMemory, version } = fieldsOf(value);
  if (typeof version !== 'number') return null;
  return { instructions: isText(instructions) ? instructions : '', automaticMemory: automaticMemory === true, version };
}

/** A personalization request that the server answered outside 2xx. */
export class PersonalizationRequestError extends Error {
  override readonly name = 'PersonalizationRequestError';
  readonly status: number;

  constructor(status: number) {
    super(`The personalization request failed with status ${String(status)}`);
    this.status = status;
  }
}

// Status 0 stands for a request that got no answer.
const readError = (answer: Response | null) => new PersonalizationRequestError(answer?.status ?? 0);

const settingsUrl = () => apiRoute('agent-context', 'personal-memories', 'settings');

/** `refresh` counts the reloads the page asked for (0 at first). */
export function fetchPersonalizationSettings(refresh: number, signal?: AbortSignal): Promise<PersonalizationSettings> {
  return requestApiJson(`${settingsUrl()}?refresh=${String(refresh)}`, { signal, readError, parse: requireRecord(readPersonalizationSettings) });
}

export interface PersonalizationChange {
  instructions: string;
  automaticMemory: boolean;
  expectedVersion: number;
}

export function updatePersonalizationSettings(change: PersonalizationChange, signal?: AbortSignal): Promise<PersonalizationSettings> {
  return requestApiJson(settingsUrl(), { method: 'PATCH', json: change, signal, readError, parse: requireRecord(readPersonalizationSettings) });
}

export function personalMemoriesUrl(): string {
  return apiRoute('agent-context', 'personal-memories');
}

/** Adds a memory the user wrote; the key makes a repeated add of one entry a single memory. */
export function addPersonalMemory(key: string, content: string, signal?: AbortSignal): Promise<unknown> {
  return requestApiJson(personalMemoriesUrl(), {
    method: 'POST',
    json: { kind: 'decision', key, content, explicitRequest: true },
    signal,
    readError,
    parse: (value) => value,
  });
}
