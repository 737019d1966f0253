// The window event by which any view asks the thread's composer to remove a resource's chip.

export const REMOVE_RESOURCE_MENTION_EVENT = 'quarlent:remove-resource-mention';

export interface RemoveResourceMentionDetail {
  id: string;
  type: string;
}

export function requestResourceMentionRemoval(detail: RemoveResourceMentionDetail): void {
  window.dispatchEvent(new CustomEvent<RemoveResourceMentionDetail>(REMOVE_RESOURCE_MENTION_EVENT, { detail }));
}

/** The detail of a removal request, or null when it is not two texts. */
export function readRemoveResourceMentionDetail(event: Event): RemoveResourceMentionDetail | null {
  const detail: unknown = event instanceof CustomEvent ? event.detail : null;
  if (typeof detail !== 'object' || detail === null) return null;
  const { id, type } = detail as Record<string, unknown>;
  return typeof id === 'string' && typeof type === 'string' ? { id, type } : null;
}
