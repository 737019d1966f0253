// A button that copies a text, named (and tooltipped) by what it is doing; a check while the
// copied mark lasts.
import { Check, Copy } from 'lucide-react';
import { Button, Tooltip, TooltipContent, TooltipTrigger } from '../../platform/ui';
import { useCopyText, type CopyState } from './useCopyText';

export interface CopyTextButtonProps {
  text: string;
  label: (state: CopyState) => string;
  className?: string;
}

export function CopyTextButton({ text, label, className }: CopyTextButtonProps) {
  const { state, copy } = useCopyText();
  const name = label(state);
  return (
    <Tooltip>
      <TooltipTrigger asChild>
        <Button type="button" variant="ghost" size="icon" className={className} aria-label={name} onClick={() => void copy(text)}>
          {state === 'copied' ? <Check aria-hidden="true" /> : <Copy aria-hidden="true" />}
        </Button>
      </TooltipTrigger>
      <TooltipContent>{name}</TooltipContent>
    </Tooltip>
  );
}
