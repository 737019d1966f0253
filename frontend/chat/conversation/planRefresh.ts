// Reading the plan again after the agent changed it ("plan-updated"). The read goes through the
// view's result refresh recovery under its own key: a failing read is tried again with back-off
// while the refresh notice shows, and reads asked for while one runs merge into one more read.
import type { ResultRefreshRecovery } from '../controller/resultRefreshRecovery';

export const PLAN_RECOVERY_KEY = 'plan';

/** A refusal (4xx other than 429) will not change by asking again; anything else may. */
function isWorthRetrying(error: unknown): boolean {
  const status = typeof error === 'object' && error !== null ? (error as { status?: unknown }).status : undefined;
  return typeof status !== 'number' || status >= 500 || status === 429;
}

/** Reads the plan through the recovery; settles when the plan is read or the recovery gives up or ends. */
export function refreshPlan(recover: ResultRefreshRecovery['recover'], readPlan: (signal: AbortSignal) => Promise<unknown>): Promise<void> {
  return recover(PLAN_RECOVERY_KEY, readPlan, undefined, isWorthRetrying).catch(() => undefined);
}
