// A decision answer goes out as a turn; its promise settles on the turn's acceptance or queueing,
// not on the end of the run, and a send that ended without either sent nothing.
import type { DecisionSendOutcome } from '../decisions/useDecisionDockController';
import { AgentTurnUnavailableError } from '../runs/agentRunErrors';

export const AGENT_NOT_READY_TEXT = 'El agente aún no está listo';

export interface DecisionSendCallbacks {
  onAccepted: () => void;
  onQueued: () => void;
}

export function decisionSendOutcome(send: (callbacks: DecisionSendCallbacks) => Promise<unknown>): Promise<DecisionSendOutcome> {
  return new Promise<DecisionSendOutcome>((resolve, reject) => {
    send({ onAccepted: () => resolve('accepted'), onQueued: () => resolve('queued') }).then(
      // Ended without acceptance or queueing (stopped, or no chat to send to): nothing was sent.
      () => reject(new Error(AGENT_NOT_READY_TEXT)),
      (error: unknown) => {
        if (error instanceof AgentTurnUnavailableError) reject(new Error(AGENT_NOT_READY_TEXT));
        else reject(error instanceof Error ? error : new Error(String(error)));
      },
    );
  });
}
