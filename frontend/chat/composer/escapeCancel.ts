// Escape anywhere in the window stops a running turn, unless something else already handled it or
// it ends an input method's composition.

export interface EscapeCancelState {
  isRunning: boolean;
  canCancel: boolean;
  cancellationPending: boolean;
}

export function isEscapeCancelKey(event: KeyboardEvent, state: EscapeCancelState): boolean {
  return (
    event.key === 'Escape' &&
    !event.repeat &&
    !event.isComposing &&
    !event.defaultPrevented &&
    !event.ctrlKey &&
    !event.metaKey &&
    state.isRunning &&
    state.canCancel &&
    !state.cancellationPending
  );
}
