// Links that open the new-chat page with a pre-filled composer. Navigating with the state
// {autoSendPrompt: true} asks the page to send the prompt at once.

const NEW_CHAT_PATH = '/chat/new';

export const SKILL_CREATOR_CHAT_PATH = `${NEW_CHAT_PATH}?compose=skill-creator`;

export interface NewChatNavigationState {
  autoSendPrompt?: boolean;
}

function newChatPath(query: Record<string, string>, projectId?: string | null): string {
  const params = new URLSearchParams(query);
  if (projectId) params.set('project', projectId);
  return `${NEW_CHAT_PATH}?${params.toString()}`;
}

export function newChatWithPromptPath(text: string, projectId?: string | null): string {
  return newChatPath({ prompt: text }, projectId);
}

export function newAppChatPath(projectId?: string | null): string {
  return newChatPath({ compose: 'app' }, projectId);
}

export function newAutomationChatHref(projectId?: string | null): string {
  return newChatPath({ compose: 'automation' }, projectId);
}
