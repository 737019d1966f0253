// The title of a chat in its band's header. Shown plainly for now; the title's animation comes
// with the chat dialogs.
import { HeaderTitle } from '../../platform';

export interface AnimatedChatTitleProps {
  title: string;
  testId?: string;
}

export function AnimatedChatTitle({ title, testId = 'chat-thread-title' }: AnimatedChatTitleProps) {
  return <HeaderTitle title={title} testId={testId} />;
}
