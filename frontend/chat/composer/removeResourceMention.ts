// Removing a resource's chip from a composer: only the first chip with that id and type goes, as
// one undoable step.
import { $dfs } from '@lexical/utils';
import type { LexicalEditor } from 'lexical';
import { $isComposerTokenNode } from './ComposerTokenNode';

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
