// The message actions beyond copy load on demand, so the start route carries only the bar's place
// and the rule of when the budget's Continue shows.
import { onDemandModule } from '../../../platform/routing';
import type { DisplayStatus } from '../../messages/displayMessage';

export const messageActionViews = onDemandModule(() => import('./messageActionViews'));
export const MessageActionsOnDemand = messageActionViews.view((views) => views.MessageActions);
export const BudgetContinueOnDemand = messageActionViews.view((views) => views.BudgetContinueButton);

export interface BudgetContinueState {
  isLast: boolean;
  status: DisplayStatus | undefined;
  stopReason: string | undefined;
  threadRunning: boolean;
  hasPendingDecision: boolean;
  isContinuationBlocked: boolean;
  canContinue: boolean;
}

/** Continue shows on the last message whose run stopped for its budget, when nothing else waits. */
export function showsBudgetContinue(state: BudgetContinueState): boolean {
  const running = state.status?.type === 'running';
  const stopped = state.status?.type === 'incomplete' && state.status.reason === 'cancelled';
  return (
    state.isLast &&
    !running &&
    !stopped &&
    !state.threadRunning &&
    state.stopReason === 'budget_exhausted' &&
    !state.hasPendingDecision &&
    !state.isContinuationBlocked &&
    state.canContinue
  );
}
