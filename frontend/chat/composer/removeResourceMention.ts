// Removing a resource's chip from a composer, asked for directly or by any view through a window
// event. Only the first chip with that id and type goes, as one undoable step.
import { $dfs } from '@lexical/utils';
import type { LexicalEditor } from 'lexical';
import { $isComposerTokenNode } from './ComposerTokenNode';

export const REMOVE_RESOURCE_MENTION_EVENT = 'quarlent:remove-resource-mention';

export interface RemoveResourceMentionDetail {
  id: string;
  type: string;
}

export function removeResourceMention(editor: LexicalEditor, id: string, type: string): void {
  editor.update(() => {
    for (const { node } of $dfs()) {
      if (!$isComposerTokenNode(node)) continue;
      const mention = node.getMention();
      if (mention.id === id && mention.type === type) {
        node.remove();
        return;
      }
    }
  });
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
