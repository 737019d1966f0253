// The workspace of a chat without a project loads after the new chat page's first paint, so the
// start of the page does not carry the conversation's own code. The new chat page preloads it when
// the page is idle or at the first key the member presses, so the chat the first message creates
// shows at once; a chat's page opened directly starts loading it while it reads the chat, and
// shows the chat's loading skeleton until it is in.
import { useEffect } from 'react';
import { loadThreadCards, SessionWorkspaceLoadingShell } from '../../chat';
import { onDemandModule } from '../../platform/routing';

const standaloneChatWorkspace = onDemandModule(() =>
  // With the thread's cards, so that a message that carries one shows it in the chat's first
  // paint; should they fail to load, each card says so in its place and the chat shows all the same.
  Promise.all([import('./StandaloneChatWorkspace'), loadThreadCards().catch(() => undefined)]).then(([module]) => module),
);

export const StandaloneChatWorkspaceOnDemand = standaloneChatWorkspace.view(
  (module) => module.StandaloneChatWorkspace,
  ({ chat }) => <SessionWorkspaceLoadingShell chatId={chat.id} />,
);

export const preloadStandaloneChatWorkspace = standaloneChatWorkspace.preload;

/** Preloads the standalone chat workspace at idle or at the first input, whichever comes first. */
export function usePreloadStandaloneChatWorkspace(): void {
  useEffect(() => standaloneChatWorkspace.preloadAtFirstInput(), []);
}
