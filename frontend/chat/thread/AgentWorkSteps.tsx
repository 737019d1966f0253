// The agent's checklist inside its message, the chat's own thread card: the last valid list
// reported by its successful "update_work_steps" calls, with a count of the completed steps. A step
// still "in progress" once the run has stopped reads as pending.
import { Check, Circle, LoaderCircle } from 'lucide-react';
import { memo } from 'react';
import { fieldsOf } from '../../platform/records';
import type { DisplayPart } from '../messages/displayMessage';
import type { WorkStep } from '../turns/workTrace';
import { parseWorkSteps, WORK_STEPS_TOOL } from '../turns/workTraceRecords';

export interface AgentWorkStepsProps {
  /** The message's calls; only the successful "update_work_steps" ones count. */
  calls: readonly DisplayPart[];
  isRunning: boolean;
}

function latestSteps(calls: readonly DisplayPart[]): WorkStep[] | undefined {
  let latest: WorkStep[] | undefined;
  for (const part of calls) {
    if (part.type !== 'tool-call' || part.toolName !== WORK_STEPS_TOOL || part.isError || !part.result) continue;
    const reported = part.result.workSteps ?? fieldsOf(fieldsOf(part.result.response).structuredContent).workSteps;
    latest = parseWorkSteps(reported) ?? latest;
  }
  return latest;
}

const STATUS_TEXT = { completed: 'Completado', in_progress: 'En curso', pending: 'Pendiente' } as const;

export const AgentWorkSteps = memo(function AgentWorkSteps({ calls, isRunning }: AgentWorkStepsProps) {
  const steps = latestSteps(calls);
  if (!steps || steps.length === 0) return null;
  const done = steps.filter((step) => step.status === 'completed').length;
  return (
    <div data-slot="agent-work-steps" className="flex flex-col gap-1.5 rounded-lg border border-border p-3 text-sm">
      <span className="text-xs font-medium text-muted-foreground">
        {done}/{steps.length}
      </span>
      <ol aria-label="Pasos del agente" data-testid="agent-work-steps" className="flex flex-col gap-1">
        {steps.map((step, index) => {
          const running = step.status === 'in_progress' && isRunning;
          const status = step.status === 'in_progress' && !isRunning ? 'pending' : step.status;
          return (
            <li key={`${String(index)}-${step.title}`} data-testid={`agent-work-step-${String(index)}`} className="flex items-center gap-2">
              {step.status === 'completed' ? (
                <Check aria-hidden="true" className="size-3.5 text-success" />
              ) : running ? (
                <LoaderCircle aria-hidden="true" className="size-3.5 animate-spin motion-reduce:animate-none" />
              ) : (
                <Circle aria-hidden="true" className="size-3.5 text-muted-foreground" />
              )}
              <span>{step.title}</span>
              <span className="sr-only"> — {STATUS_TEXT[status]}</span>
            </li>
          );
        })}
      </ol>
    </div>
  );
});
