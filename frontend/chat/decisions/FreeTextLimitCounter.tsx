// The counter under a free-text answer: hidden until the text nears its limit, then the count, and
// an alert once the limit is reached or passed.
import { mergeClassNames } from '../../platform/ui';
import { useChatActivityTexts } from '../thread/chatActivityTexts';
import { MAX_DECISION_TEXT_LENGTH } from './decisionAnswer';

/** The counter shows from 80 % of the limit. */
const COUNTER_THRESHOLD = 0.8;

export interface FreeTextLimitCounterProps {
  length: number;
  max?: number;
  id?: string;
}

export function FreeTextLimitCounter({ length, max = MAX_DECISION_TEXT_LENGTH, id }: FreeTextLimitCounterProps) {
  const texts = useChatActivityTexts().decision;
  if (length < max * COUNTER_THRESHOLD) return null;
  const over = length > max;
  return (
    <div id={id} data-slot="free-text-counter" className="flex flex-col gap-0.5 text-xs">
      <span className={mergeClassNames('self-end tabular-nums', over ? 'text-destructive' : 'text-muted-foreground')}>
        {texts.freeTextCount(length, max)}
      </span>
      {length >= max ? (
        <p role="alert" className="text-destructive">
          {over ? texts.freeTextOverLimit(max) : texts.freeTextAtCap(max)}
        </p>
      ) : null}
    </div>
  );
}
