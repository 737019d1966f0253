// The workspace of a chat without a project loads after the new chat page's first paint, so the
// start of the page does not carry the conversation's own code. The new chat page preloads it when
// the page is idle or at the first key the member presses, so the chat the first message creates
// shows at once.
import { useEffect } from 'react';
import { onDemandModule } from '../../platform';

const standaloneChatWorkspace = onDemandModule(() => import('./StandaloneChatWorkspace'));

export const StandaloneChatWorkspaceOnDemand = standaloneChatWorkspace.view((module) => module.StandaloneChatWorkspace);

const FIRST_INPUT_EVENTS = ['keydown', 'beforeinput', 'paste'] as const;

/** Preloads the standalone chat workspace at idle or at the first input, whichever comes first. */
export function usePreloadStandaloneChatWorkspace(): void {
  useEffect(() => {
    const cancelIdle = standaloneChatWorkspace.preloadWhenIdle();
    const onFirstInput = () => {
      stopListening();
      standaloneChatWorkspace.preload();
    };
    const stopListening = () => {
      for (const type of FIRST_INPUT_EVENTS) document.removeEventListener(type, onFirstInput, true);
    };
    for (const type of FIRST_INPUT_EVENTS) document.addEventListener(type, onFirstInput, true);
    return () => {
      cancelIdle();
      stopListening();
    };
  }, []);
}
