// The actions under the last assistant message of a run, shown while the message is hovered or
// focused: copy (a check while copied).
import { useTexts } from '../../platform';
import { CopyTextButton } from './CopyTextButton';

export function MessageActionBar({ text }: { text: string }) {
  const { t } = useTexts('chat');
  const label = t('messageActions.copy');
  return (
    <div
      data-slot="message-action-bar"
      className="flex items-center gap-1 opacity-0 transition-opacity group-focus-within/assistant:opacity-100 group-hover/assistant:opacity-100 motion-reduce:transition-none"
    >
      <CopyTextButton text={text} label={() => label} className="size-8" />
    </div>
  );
}
