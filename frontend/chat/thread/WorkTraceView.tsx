// An agent's turn shown as its work: one line with the status and the elapsed time (ticking while
// it runs), and, behind a toggle, the reasoning, tool groups and narrative blocks.
import { useState } from 'react';
import { useTexts } from '../../platform/i18n';
import { mergeClassNames } from '../../platform/ui';
import type { DisplayPart, DisplayStatus } from '../messages/displayMessage';
import type { WorkTrace } from '../turns/workTrace';
import { useThreadSlot } from '../runtime/threadSlots';
import { Disclosure } from './Disclosure';
import { MessagePartGroups } from './PartGroups';
import { THREAD_TEXTS } from './threadTexts';
import { traceHasDetails, workTraceLabel } from './threadView';
import { useNow } from './useNow';

export interface WorkTraceViewProps {
  trace: WorkTrace;
  parts: readonly DisplayPart[];
  status: DisplayStatus | undefined;
  createdAt: Date;
}

function TraceLabel({ trace }: { trace: WorkTrace }) {
  const { t } = useTexts('chat');
  const reconnecting = useThreadSlot('isReconnecting') ?? false;
  const now = useNow(trace.status === 'running');
  const label = workTraceLabel(trace, now, reconnecting);
  if (label.kind === 'reconnecting') return <span>{t('activity.indicator.reconnecting')}</span>;
  const words = {
    running: t('activity.workingFor'),
    stopped: THREAD_TEXTS.stoppedAfter,
    failed: THREAD_TEXTS.failedAfter,
    completed: THREAD_TEXTS.workedFor,
  } as const;
  return (
    <span data-trace-status={label.status} className={mergeClassNames(label.failed && 'text-destructive')}>
      {words[label.status]} <span className="tabular-nums">{label.elapsed}</span>
    </span>
  );
}

export function WorkTraceView({ trace, parts, status, createdAt }: WorkTraceViewProps) {
  const [open, setOpen] = useState(false);
  if (!traceHasDetails(parts)) {
    return (
      <div data-slot="work-trace" className="text-sm text-muted-foreground">
        <TraceLabel trace={trace} />
      </div>
    );
  }
  return (
    <Disclosure slot="work-trace" open={open} onToggle={() => setOpen(!open)} trigger={<TraceLabel trace={trace} />}>
      <MessagePartGroups parts={parts} status={status} createdAt={createdAt} insideTrace />
    </Disclosure>
  );
}
