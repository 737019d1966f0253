// Carries out the window's requests to remove a resource's chip from this composer.
import { useLexicalComposerContext } from '@lexical/react/LexicalComposerContext';
import { useEffect } from 'react';
import { removeResourceMention } from './removeResourceMention';
import { readRemoveResourceMentionDetail, REMOVE_RESOURCE_MENTION_EVENT } from './resourceMentionEvents';

export function RemoveResourceMentionListener() {
  const [editor] = useLexicalComposerContext();
  useEffect(() => {
    const onRemove = (event: Event) => {
      const detail = readRemoveResourceMentionDetail(event);
      if (detail) removeResourceMention(editor, detail.id, detail.type);
    };
    window.addEventListener(REMOVE_RESOURCE_MENTION_EVENT, onRemove);
    return () => window.removeEventListener(REMOVE_RESOURCE_MENTION_EVENT, onRemove);
  }, [editor]);
  return null;
}
