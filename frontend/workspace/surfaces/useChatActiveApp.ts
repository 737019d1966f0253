import type { ClientAction } from '../../chat/contracts';

export interface ChatActiveApp {
  appId: string | undefined;
  appName: string | undefined;
  applyClientAction(action: ClientAction): void;
  closeActiveApp(): void;
}

const NO_ACTIVE_APP: ChatActiveApp = {
  appId: undefined,
  appName: undefined,
  applyClientAction: () => undefined,
  closeActiveApp: () => undefined,
};

/**
 * The App open in a chat's or a project's scope ("chat:<id>", "project:<id>"). Until Apps open in
 * the workspace, no scope has one and client actions change nothing.
 */
export const useChatActiveApp: (scope: string) => ChatActiveApp = () => NO_ACTIVE_APP;
