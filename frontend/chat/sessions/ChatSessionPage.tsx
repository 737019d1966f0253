// The page of "/chats/:chatId": reads the chat and shows it in the project workspace when it has a
// project, else in the standalone chat workspace; a skeleton of the workspace while it reads, and
// an alert when it cannot be read. The workspace's code starts loading before the chat is read.
import { useEffect } from 'react';
import { useLocation, useParams } from 'react-router';
import { Alert, AlertTitle } from '../../platform/ui';
import { readChatNavigationState } from './chatNavigationState';
import { useChatWorkspaceHosts } from './chatWorkspaceHosts';
import { SessionWorkspaceLoadingShell } from './SessionWorkspaceLoadingShell';
import { useChatSessionRoute } from './useChatSessionRoute';

export const CHAT_UNAVAILABLE_TEXT = 'This chat could not be opened.';

function ChatSessionContent({ chatId }: { chatId: string }) {
  const location = useLocation();
  const navigation = readChatNavigationState(location.state);
  const { Standalone, Project, preload } = useChatWorkspaceHosts();
  // Before the route's read of the chat, whose effect comes next.
  useEffect(() => preload?.(), [preload]);
  const { state, bindToProject } = useChatSessionRoute(chatId, navigation.createdChat);
  if (state === 'loading') return <SessionWorkspaceLoadingShell chatId={chatId} />;
  if (state === 'error') {
    return (
      <div className="flex w-full justify-center p-6">
        <Alert variant="destructive" data-testid="chat-unavailable" className="max-w-lg">
          <AlertTitle className="mb-0">{CHAT_UNAVAILABLE_TEXT}</AlertTitle>
        </Alert>
      </div>
    );
  }
  if (state.projectId) {
    const initialProject =
      navigation.createdChat?.id === chatId && navigation.projectName !== undefined ? { id: state.projectId, name: navigation.projectName } : undefined;
    return <Project chat={state} projectId={state.projectId} {...(initialProject ? { initialProject } : {})} />;
  }
  return <Standalone chat={state} onBound={bindToProject} />;
}

export function ChatSessionPage() {
  const { chatId = '' } = useParams();
  // A fresh page for every chat.
  return <ChatSessionContent key={chatId} chatId={chatId} />;
}
