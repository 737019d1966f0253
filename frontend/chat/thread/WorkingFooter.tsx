// Below the last message while the agent works: a pulsing dot and, until the run shows a work
// trace, what it is doing.
import { useTexts } from '../../platform/i18n';
import { useThreadState } from '../runtime/ChatRuntimeProvider';
import { useThreadSlot } from '../runtime/threadSlots';
import { workingFooter } from './threadView';

export function WorkingFooter() {
  const { t } = useTexts('chat');
  const reconnecting = useThreadSlot('isReconnecting') ?? false;
  const messages = useThreadState((state) => state.messages);
  const isRunning = useThreadState((state) => state.isRunning);
  const footer = workingFooter(messages, isRunning, reconnecting);
  if (!footer.visible) return null;
  const label = t(`activity.indicator.${footer.label}`);
  return (
    <div data-slot="working-footer" role="status" aria-label={label} className="flex min-h-6 items-center gap-2 text-sm text-muted-foreground">
      <span aria-hidden="true" className="relative flex size-2">
        <span className="absolute inline-flex size-full animate-ping rounded-full bg-primary opacity-60 motion-reduce:animate-none" />
        <span className="relative inline-flex size-2 rounded-full bg-primary" />
      </span>
      {footer.text ? <span aria-hidden="true">{t(`activity.indicator.${footer.text}`)}</span> : null}
    </div>
  );
}
