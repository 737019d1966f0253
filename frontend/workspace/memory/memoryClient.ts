// The memory list's calls on an endpoint (a project's memories or the user's personal ones): list
// the active entries, correct one naming the version seen, forget one naming the content seen. A
// refusal because the entry changed meanwhile (409) is told apart from other failures.
import { readList, requestApi, requestApiJson } from '../../platform';
import { readProjectMemory, type ProjectMemory } from './memoryRecords';

/** A memory call that the server answered outside 2xx; `changed` for a 409. */
export class MemoryRequestError extends Error {
  override readonly name = 'MemoryRequestError';
  readonly status: number;

  constructor(status: number) {
    super(`The memory request failed with status ${String(status)}`);
    this.status = status;
  }

  get changed(): boolean {
    return this.status === 409;
  }
}

// Status 0 stands for a request that got no answer.
const readError = (answer: Response | null) => new MemoryRequestError(answer?.status ?? 0);

function entryUrl(endpoint: string, id: string): string {
  return `${endpoint}/${encodeURIComponent(id)}`;
}

export function fetchMemories(endpoint: string, signal?: AbortSignal): Promise<ProjectMemory[]> {
  return requestApiJson(endpoint, {
    signal,
    readError,
    parse: (value) => readList(value, readProjectMemory).filter((memory) => memory.status === 'active'),
  });
}

export function correctMemory(endpoint: string, memory: ProjectMemory, content: string, signal?: AbortSignal): Promise<void> {
  return requestApi(entryUrl(endpoint, memory.id), { method: 'PATCH', json: { content, expectedVersion: memory.version }, signal, readError });
}

export function forgetMemory(endpoint: string, memory: ProjectMemory, signal?: AbortSignal): Promise<void> {
  return requestApi(entryUrl(endpoint, memory.id), { method: 'DELETE', json: { contentHash: memory.contentHash }, signal, readError });
}
