// The actions under the last assistant message of a run, shown while the message is hovered or
// focused: copy (a check while copied).
import { Check, Copy } from 'lucide-react';
import { Button, Tooltip, TooltipContent, TooltipTrigger, useTexts } from '../../platform';
import { useCopyText } from './useCopyText';

export function MessageActionBar({ text }: { text: string }) {
  const { t } = useTexts('chat');
  const { state, copy } = useCopyText();
  const label = t('messageActions.copy');
  return (
    <div
      data-slot="message-action-bar"
      className="flex items-center gap-1 opacity-0 transition-opacity group-focus-within/assistant:opacity-100 group-hover/assistant:opacity-100 motion-reduce:transition-none"
    >
      <Tooltip>
        <TooltipTrigger asChild>
          <Button type="button" variant="ghost" size="icon" className="size-8" aria-label={label} onClick={() => void copy(text)}>
            {state === 'copied' ? <Check aria-hidden="true" /> : <Copy aria-hidden="true" />}
          </Button>
        </TooltipTrigger>
        <TooltipContent>{label}</TooltipContent>
      </Tooltip>
    </div>
  );
}
