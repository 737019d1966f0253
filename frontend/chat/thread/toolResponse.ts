// The response a finished tool call carries, read from the stored or streamed result. Anything
// that is not one of the four known forms counts as no response.
import type { ResourceStatus } from './chatActivityTexts';

export interface EntityListItem {
  name: string;
  status?: string;
}

export type ToolResponse =
  | { type: 'entity-list'; entity: string; items: EntityListItem[]; isTruncated: boolean; total: number }
  | { type: 'skill-resources'; skill: string; resources: { path: string; status: ResourceStatus }[]; durationMs?: number }
  | { type: 'json'; value: unknown; isTruncated: boolean }
  | { type: 'text'; text: string; isTruncated: boolean };

const RESOURCE_STATUSES: ReadonlySet<string> = new Set(['read', 'partial', 'pending', 'failed']);

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

function entityItems(value: unknown): EntityListItem[] {
  if (!Array.isArray(value)) return [];
  return value.flatMap((item): EntityListItem[] => {
    if (!isRecord(item) || typeof item.name !== 'string') return [];
    return [typeof item.status === 'string' ? { name: item.name, status: item.status } : { name: item.name }];
  });
}

function skillResources(value: unknown): { path: string; status: ResourceStatus }[] {
  if (!Array.isArray(value)) return [];
  return value.flatMap((item) =>
    isRecord(item) && typeof item.path === 'string' && typeof item.status === 'string' && RESOURCE_STATUSES.has(item.status)
      ? [{ path: item.path, status: item.status as ResourceStatus }]
      : [],
  );
}

export function readToolResponse(value: unknown): ToolResponse | null {
  if (!isRecord(value)) return null;
  const isTruncated = value.isTruncated === true;
  switch (value.type) {
    case 'entity-list': {
      const items = entityItems(value.items);
      const total = typeof value.total === 'number' && Number.isFinite(value.total) ? value.total : items.length;
      return { type: 'entity-list', entity: typeof value.entity === 'string' ? value.entity : '', items, isTruncated, total };
    }
    case 'skill-resources': {
      if (typeof value.skill !== 'string') return null;
      const response: ToolResponse = { type: 'skill-resources', skill: value.skill, resources: skillResources(value.resources) };
      if (typeof value.durationMs === 'number' && Number.isFinite(value.durationMs)) response.durationMs = value.durationMs;
      return response;
    }
    case 'json':
      return Object.hasOwn(value, 'value') ? { type: 'json', value: value.value, isTruncated } : null;
    case 'text':
      return typeof value.text === 'string' ? { type: 'text', text: value.text, isTruncated } : null;
    default:
      return null;
  }
}

/**
 * The title's suffix for a skill-resources response: " · " and the skill, and for exactly one
 * resource " · " and its path without the "references/" folder.
 */
export function skillResourcesSuffix(response: ToolResponse | null): string {
  if (response?.type !== 'skill-resources') return '';
  const single = response.resources.length === 1 ? response.resources[0] : undefined;
  const path = single ? ` · ${single.path.replace(/^references\//, '')}` : '';
  return ` · ${response.skill}${path}`;
}

/** JSON with two-space indentation; a value that JSON cannot write as its string form. */
export function prettyJson(value: unknown): string {
  try {
    return value === undefined ? String(value) : JSON.stringify(value, null, 2);
  } catch {
    return String(value);
  }
}
