// The memory list's calls on an endpoint (a project's memories or the user's personal ones): list
// the active entries, correct one naming the version seen, forget one naming the content seen. A
// refusal because the entry changed meanwhile (409) is told apart from other failures.
import { apiRoute, requestApi, requestApiJson } from '../../platform/api';
import { fieldsOf, isText, readList } from '../../platform/records';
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

/** A proposal of the agent for a project's shared memory. */
export interface MemoryProposal {
  id: string;
  content: string;
  version: number;
  status: string;
}

function readMemoryProposal(value: unknown): MemoryProposal | null {
  const { id, content, version, status } = fieldsOf(value);
  if (!isText(id) || !isText(content) || typeof version !== 'number' || !Number.isInteger(version)) return null;
  return { id, content, version, status: isText(status) ? status : '' };
}

// The panel tells an answered failure (a status) from one that got no answer (its own message).
const readPanelError = (answer: Response | null, cause?: unknown): Error =>
  answer === null ? (cause instanceof Error ? cause : new Error('')) : new MemoryRequestError(answer.status);

export function projectMemoriesEndpoint(projectId: string): string {
  return apiRoute('projects', projectId, 'memories');
}

/** The proposals that still wait for a confirmation. */
export function fetchMemoryProposals(projectId: string, signal?: AbortSignal): Promise<MemoryProposal[]> {
  return requestApiJson(apiRoute('projects', projectId, 'memory-proposals'), {
    signal,
    uncorrelated: true,
    readError: readPanelError,
    parse: (value) => readList(value, readMemoryProposal).filter((proposal) => proposal.status === 'pending'),
  });
}

export function saveProjectMemory(projectId: string, content: string, signal?: AbortSignal): Promise<void> {
  return requestApi(projectMemoriesEndpoint(projectId), { method: 'POST', json: { content }, signal, uncorrelated: true, readError: readPanelError });
}

export function decideMemoryProposal(projectId: string, proposal: MemoryProposal, decision: 'confirm' | 'reject', signal?: AbortSignal): Promise<void> {
  return requestApi(apiRoute('projects', projectId, 'memory-proposals', proposal.id, decision), {
    method: 'POST',
    json: { expectedVersion: proposal.version },
    signal,
    uncorrelated: true,
    readError: readPanelError,
  });
}
