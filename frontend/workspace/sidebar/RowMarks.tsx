// The marks after a session row's title: the agent run of the chat and its scheduled tasks.
import { Clock } from 'lucide-react';
import { usePrefersReducedMotion } from '../../platform/appearance';
import { useTexts } from '../../platform/i18n';
import { Badge } from '../../platform/ui';
import { useChatRunStatus } from '../../chat';

type ChatRunStatus = NonNullable<ReturnType<typeof useChatRunStatus>>;

export interface ChatRunIndicatorProps {
  chatId: string;
}

// The sidebar lists every session, so a row without a run or scheduled task reads no texts and
// watches no media query: only the marks that show do.
export function ChatRunIndicator({ chatId }: ChatRunIndicatorProps) {
  const status = useChatRunStatus(chatId);
  if (!status) return <span hidden className="inline-flex size-5 shrink-0 items-center justify-center" />;
  return <ChatRunMark status={status} />;
}

function ChatRunMark({ status }: { status: ChatRunStatus }) {
  const { t } = useTexts('sidebar');
  const reducedMotion = usePrefersReducedMotion();
  if (status.indicator !== 'working' && status.awaitingDecision) {
    return (
      <span aria-live="polite" className="shrink-0">
        <Badge variant="warning" size="compact" title={t('agentRun.awaitingDecisionDescription')} data-testid="chat-run-awaiting-decision">
          {t('agentRun.awaitingDecision')}
        </Badge>
      </span>
    );
  }
  let mark = null;
  if (status.indicator === 'working') {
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
  } else if (status.indicator === 'unseen_result') {
    const label = t('agentRun.unseenResult');
    mark = <span role="img" aria-label={label} title={label} data-run-id={status.runId} data-testid="chat-run-unseen" className="size-2 rounded-full bg-primary" />;
  }
  return (
    <span className="inline-flex size-5 shrink-0 items-center justify-center">
      {mark}
    </span>
  );
}

export interface ScheduledTasksIndicatorProps {
  scheduled: readonly unknown[] | null | undefined;
}

export function ScheduledTasksIndicator({ scheduled }: ScheduledTasksIndicatorProps) {
  const count = scheduled?.length ?? 0;
  return count === 0 ? null : <ScheduledTasksMark count={count} />;
}

function ScheduledTasksMark({ count }: { count: number }) {
  const { t } = useTexts('sidebar');
  const label = t('scheduled', { count });
  return (
    <span role="img" aria-label={label} title={label} data-count={count} data-testid="scheduled-tasks-indicator" className="inline-flex shrink-0 text-faint">
      <Clock aria-hidden="true" className="size-3.5" />
    </span>
  );
}
