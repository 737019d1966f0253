// What a chat view's conversation needs around it in a test: a router and the chats' run statuses.
import type { ReactNode } from 'react';
import { MemoryRouter } from 'react-router';
import { ChatRunStatusProvider } from '../runStatus/ChatRunStatusProvider';

export function ConversationTestWrapper({ children }: { children: ReactNode }) {
  return (
    <MemoryRouter>
      <ChatRunStatusProvider>{children}</ChatRunStatusProvider>
    </MemoryRouter>
  );
}
