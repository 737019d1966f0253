// The fork items of a menu ("Create fork in this project", and in a new project when the chat has
// one to clone), and the "Create fork" submenu of the chat's band menu that holds them.
import { Loader2 } from 'lucide-react';
import { useTexts } from '../../platform/i18n';
import { DropdownMenuItem, DropdownMenuSub, DropdownMenuSubContent, DropdownMenuSubTrigger } from '../../platform/ui';
import { useForkChat, type ForkChatInput, type ForkKind } from './useForkChat';

export interface ChatForkMenuItemsProps extends ForkChatInput {
  testIdPrefix: string;
}

export function ChatForkMenuItems({ testIdPrefix, ...input }: ChatForkMenuItemsProps) {
  const { t } = useTexts('chat');
  const { fork, forking, canForkIntoNewProject } = useForkChat(input);
  const item = (kind: ForkKind, label: string, testId: string) => (
    <DropdownMenuItem
      disabled={forking !== null}
      title={forking !== null ? t('messageActions.forking') : undefined}
      onSelect={(event: Event) => {
        // The menu stays open while the fork runs, its spinner showing which one.
        event.preventDefault();
        fork(kind === 'new-project');
      }}
      data-testid={testId}
    >
      {forking === kind && <Loader2 className="animate-spin" aria-hidden="true" data-testid="chat-fork-pending" />}
      {label}
    </DropdownMenuItem>
  );
  return (
    <>
      {item('here', t('messageActions.forkHere'), `${testIdPrefix}-fork-here`)}
      {canForkIntoNewProject && item('new-project', t('messageActions.forkNewProject'), `${testIdPrefix}-fork-new-project`)}
    </>
  );
}

export type ChatForkSubmenuProps = ForkChatInput;

export function ChatForkSubmenu(props: ChatForkSubmenuProps) {
  const { t } = useTexts('chat');
  return (
    <DropdownMenuSub>
      <DropdownMenuSubTrigger data-testid="chat-fork-submenu">{t('messageActions.fork')}</DropdownMenuSubTrigger>
      <DropdownMenuSubContent>
        <ChatForkMenuItems {...props} testIdPrefix="chat" />
      </DropdownMenuSubContent>
    </DropdownMenuSub>
  );
}
