// The workspace of a chat without a project: its conversation in the chat band, with the App the
// chat opened in the band's panel.
import { useLocation } from 'react-router';
import { getPendingSend, StandaloneChatView } from '../../chat';
import { titleFromFirstMessage, type Chat } from '../../chat/contracts';
import { useTexts } from '../../platform/i18n';
import { StandaloneChatBand } from './StandaloneChatBand';
import { useChatActiveApp } from '../surfaces/useChatActiveApp';
import { chatWorkspaceScope } from '../surfaces/workspaceScopes';

export interface StandaloneChatWorkspaceProps {
  chat: Chat;
  onBound: (projectId: string) => void;
}

/** The chat's title, else its first message as the new-chat page sent it; null when it has neither. */
function chatTitle(chat: Chat, routeState: unknown): string | null {
  if (chat.title) return chat.title;
  const pending = getPendingSend(chat.id)?.content;
  const fromRoute = typeof routeState === 'object' && routeState !== null ? (routeState as { firstContent?: unknown }).firstContent : undefined;
  return titleFromFirstMessage(pending ?? (typeof fromRoute === 'string' ? fromRoute : null));
}

export function StandaloneChatWorkspace({ chat, onBound }: StandaloneChatWorkspaceProps) {
  const activeApp = useChatActiveApp(chatWorkspaceScope(chat.id));
  const location = useLocation();
  const routeState: unknown = location.state;
  const { t } = useTexts('common');
  const title = chatTitle(chat, routeState) ?? t('chatBand.newChat');
  return (
    <div data-testid="standalone-chat-workspace" className="flex h-full min-h-0 w-full flex-col">
      <StandaloneChatBand title={title} chatId={chat.id} appId={activeApp.appId} appName={activeApp.appName} onCloseApp={() => activeApp.closeActiveApp()} onProjectBound={onBound}>
        <StandaloneChatView key={chat.id} chat={chat} onBound={onBound} onWorkspaceAction={(action) => activeApp.applyClientAction(action)} />
      </StandaloneChatBand>
    </div>
  );
}
