// A remembered statement of the agent, as the project and personal memory endpoints answer it,
// and how a list row labels its kind and where it came from.
import { fieldsOf, isText } from '../../platform/records';

export interface ProjectMemory {
  id: string;
  content: string;
  kind: string;
  origin: string;
  confirmation: string;
  status: string;
  version: number;
  contentHash: string;
}

export function readProjectMemory(value: unknown): ProjectMemory | null {
  const { id, content, kind, origin, confirmation, status, version, contentHash } = fieldsOf(value);
  if (!isText(id) || !isText(content) || typeof version !== 'number' || !Number.isInteger(version) || !isText(contentHash)) return null;
  return {
    id,
    content,
    kind: isText(kind) ? kind : '',
    origin: isText(origin) ? origin : '',
    confirmation: isText(confirmation) ? confirmation : '',
    status: isText(status) ? status : '',
    version,
    contentHash,
  };
}

/** The text keys of the kinds with a label; another kind shows as its own value. */
export const MEMORY_KIND_KEYS = {
  objective: 'objective',
  decision: 'decision',
  constraint: 'constraint',
  open_work: 'openWork',
  summary: 'summary',
} as const;

export type MemoryKindKey = (typeof MEMORY_KIND_KEYS)[keyof typeof MEMORY_KIND_KEYS];

/** The key of the kind's label, or the kind itself with its first "_" read as a space. */
export function memoryKindLabel(kind: string): { key: MemoryKindKey } | { text: string } {
  const key = Object.hasOwn(MEMORY_KIND_KEYS, kind) ? MEMORY_KIND_KEYS[kind as keyof typeof MEMORY_KIND_KEYS] : undefined;
  return key === undefined ? { text: kind.replace('_', ' ') } : { key };
}

export type MemorySource = 'explicit' | 'automatic' | 'chat';

export function memorySource(memory: Pick<ProjectMemory, 'confirmation' | 'origin'>): MemorySource {
  if (memory.confirmation === 'explicit') return 'explicit';
  return memory.origin === 'automatic_preference' ? 'automatic' : 'chat';
}
