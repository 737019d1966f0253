// The actions under the last assistant message of a run, shown while the message is hovered or
// focused, or while one of its menus is open: copy (a check while copied), then the rating, the
// comment, the export and "More actions", which load on demand.
import { useEffect, useState } from 'react';
import { useTexts } from '../../platform/i18n';
import type { ThreadMessage } from '../runtime/agentChatRuntime';
import { CopyTextButton } from './CopyTextButton';
import { MessageActionsOnDemand, messageActionViews } from './actions/messageActionsOnDemand';

export function MessageActionBar({ message, text }: { message: ThreadMessage; text: string }) {
  const { t } = useTexts('chat');
  const label = t('messageActions.copy');
  const [menuOpen, setMenuOpen] = useState(false);
  useEffect(() => messageActionViews.preloadWhenIdle(), []);
  return (
    <div
      data-slot="message-action-bar"
      data-menu-open={menuOpen || undefined}
      className="flex items-center gap-1 opacity-0 transition-opacity group-focus-within/assistant:opacity-100 group-hover/assistant:opacity-100 data-[menu-open]:opacity-100 motion-reduce:transition-none"
    >
      <CopyTextButton text={text} label={() => label} className="size-8" />
      <MessageActionsOnDemand message={message} text={text} onMenuOpenChange={setMenuOpen} />
    </div>
  );
}
