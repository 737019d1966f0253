// The area below the messages: the scroll-to-bottom button (docked), the page's line above the
// composer, the drop error, the composer and the reminder under it.
import { ArrowDown } from 'lucide-react';
import type { Ref } from 'react';
import { useTexts } from '../../platform/i18n';
import { Button, mergeClassNames } from '../../platform/ui';
import { PendingAnnotationsSlot } from '../annotations/annotationViewsOnDemand';
import { ChatComposer } from '../composer/ChatComposer';
import { FileDropError } from '../composer/FileDropError';
import { useThreadSlot } from '../runtime/threadSlots';
import { THREAD_TEXTS } from './threadTexts';

export interface ScrollToBottomProps {
  visible: boolean;
  onClick: () => void;
}

function ScrollToBottomButton({ visible, onClick }: ScrollToBottomProps) {
  const { t } = useTexts('chat');
  const label = t('messageActions.scrollToBottom');
  return (
    <Button
      type="button"
      variant="outline"
      size="icon"
      aria-label={label}
      title={label}
      hidden={!visible}
      onClick={onClick}
      className="absolute -top-12 left-1/2 z-10 -translate-x-1/2 rounded-full shadow-elev-1"
    >
      <ArrowDown aria-hidden="true" />
    </Button>
  );
}

export interface ComposerAreaProps {
  ref?: Ref<HTMLDivElement>;
  feedbackAreaRef?: Ref<HTMLDivElement>;
  /** The scroll-to-bottom button, in the docked layout only. */
  scrollToBottom?: ScrollToBottomProps;
  dropError: string | null;
  onDismissDropError: () => void;
  className?: string;
}

export function ComposerArea({ ref, feedbackAreaRef, scrollToBottom, dropError, onDismissDropError, className }: ComposerAreaProps) {
  const aboveComposer = useThreadSlot('aboveComposer');
  return (
    <div ref={ref} data-slot="thread-composer-area" className={mergeClassNames('relative flex flex-col gap-2', className)}>
      {scrollToBottom ? <ScrollToBottomButton {...scrollToBottom} /> : null}
      {aboveComposer}
      <PendingAnnotationsSlot />
      {dropError ? <FileDropError message={dropError} onDismiss={onDismissDropError} /> : null}
      <ChatComposer feedbackAreaRef={feedbackAreaRef} />
      <p className="text-center text-xs text-muted-foreground">{THREAD_TEXTS.disclaimer}</p>
    </div>
  );
}
