// The marks after a session row's title: the agent run of the chat and its scheduled tasks.
import { Clock } from 'lucide-react';
import { Badge, usePrefersReducedMotion, useTexts } from '../../platform';
import { useChatRunStatus } from '../../chat';

export interface ChatRunIndicatorProps {
  chatId: string;
}

export function ChatRunIndicator({ chatId }: ChatRunIndicatorProps) {
  const { t } = useTexts('sidebar');
  const status = useChatRunStatus(chatId);
  const reducedMotion = usePrefersReducedMotion();
  if (status && status.indicator !== 'working' && status.awaitingDecision) {
    return (
      <span aria-live="polite" className="shrink-0">
        <Badge variant="warning" size="compact" title={t('agentRun.awaitingDecisionDescription')} data-testid="chat-run-awaiting-decision">
          {t('agentRun.awaitingDecision')}
        </Badge>
      </span>
    );
  }
  let mark = null;
  if (status?.indicator === 'working') {
    const label = t('agentRun.working');
    mark = (
      <span
        role="img"
        aria-label={label}
        title={label}
        data-run-id={status.runId}
        data-testid="chat-run-working"
        className={`size-3 rounded-full border-2 border-primary/30 border-t-primary ${reducedMotion ? '' : 'animate-spin'}`}
      />
    );
  } else if (status?.indicator === 'unseen_result') {
    const label = t('agentRun.unseenResult');
    mark = <span role="img" aria-label={label} title={label} data-run-id={status.runId} data-testid="chat-run-unseen" className="size-2 rounded-full bg-primary" />;
  }
  return (
    <span hidden={!status} className="inline-flex size-5 shrink-0 items-center justify-center">
      {mark}
    </span>
  );
}

export interface ScheduledTasksIndicatorProps {
  scheduled: readonly unknown[] | null | undefined;
}

export function ScheduledTasksIndicator({ scheduled }: ScheduledTasksIndicatorProps) {
  const { t } = useTexts('sidebar');
  const count = scheduled?.length ?? 0;
  if (count === 0) return null;
  const label = t('scheduled', { count });
  return (
    <span role="img" aria-label={label} title={label} data-count={count} data-testid="scheduled-tasks-indicator" className="inline-flex shrink-0 text-faint">
      <Clock aria-hidden="true" className="size-3.5" />
    </span>
  );
}
