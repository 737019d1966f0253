// The "Continue" under an agent turn that came back empty: the agent could not finish a step and
// says so with a fixed reply (or a marker in its text); the button asks it to try the step again.
import { useState } from 'react';
import { Button } from '../../platform/ui';

export const EMPTY_TURN_REPLY = "I couldn't complete this step. Press Continue to try again.";
export const EMPTY_TURN_MARKER = '[Empty turn]';
export const EMPTY_TURN_CONTINUE_MESSAGE = 'Continue. Retry the pending step.';

/** Whether an assistant text is the reply of an empty turn. */
export function isEmptyTurnReply(text: string): boolean {
  return text.trim() === EMPTY_TURN_REPLY || text.includes(EMPTY_TURN_MARKER);
}

export interface EmptyTurnContinueProps {
  /** Sends the continue message; the button stays busy until it settles. */
  onContinue: () => Promise<unknown>;
  /** The view is busy with a turn. */
  disabled?: boolean;
}

export function EmptyTurnContinue({ onContinue, disabled = false }: EmptyTurnContinueProps) {
  const [sending, setSending] = useState(false);
  const press = () => {
    setSending(true);
    void onContinue()
      .catch(() => undefined)
      .finally(() => setSending(false));
  };
  return (
    <div>
      <Button id="empty-turn-continue" data-testid="empty-turn-continue" variant="outline" size="sm" disabled={disabled || sending} onClick={press}>
        Continue
      </Button>
    </div>
  );
}
