// The plan review's error and a failed task command share one place under the review: the one that
// appeared last shows, so an older failure never hides the newer one.
import { useState, type ReactNode } from 'react';
import { Alert, AlertDescription } from '../../platform/ui';
import { TaskErrorNotice } from './TaskErrorNotice';

export type TaskError = 'failed' | 'saved-plan-stale';

interface SeenErrors {
  planError: string | null;
  taskError: TaskError | null;
  /** Which of them appeared last. */
  newest: 'plan' | 'task' | null;
}

/** The newest of the two after a change: one that (re)appears becomes the newest. */
function nextNewestError(seen: SeenErrors, planError: string | null, taskError: TaskError | null): SeenErrors {
  let newest = seen.newest;
  if (taskError !== null && taskError !== seen.taskError) newest = 'task';
  else if (planError !== null && planError !== seen.planError) newest = 'plan';
  return { planError, taskError, newest };
}

/** The notice of the newest error, else null. */
export function usePlanErrorNotice(planError: string | null, taskError: TaskError | null): ReactNode {
  const [seen, setSeen] = useState<SeenErrors>(() => nextNewestError({ planError: null, taskError: null, newest: null }, planError, taskError));
  let current = seen;
  if (seen.planError !== planError || seen.taskError !== taskError) {
    current = nextNewestError(seen, planError, taskError);
    setSeen(current);
  }
  const showsTask = taskError !== null && (current.newest === 'task' || planError === null);
  if (showsTask) return <TaskErrorNotice error={taskError} />;
  if (planError === null) return null;
  return (
    <Alert variant="destructive" data-testid="plan-error">
      <AlertDescription>{planError}</AlertDescription>
    </Alert>
  );
}
