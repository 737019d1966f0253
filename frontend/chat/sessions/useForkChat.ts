// Forking a chat after a message, into its own project or into a clone of it: one fork at a time;
// the new chat opens when it exists, and a failure is told by toast.
import { useCallback, useRef, useState } from 'react';
import { useNavigate } from 'react-router';
import { fixedTexts } from '../../platform/i18n';
import { routePath } from '../../platform/routing';
import { toast } from '../../platform/ui';
import { forkChat, notifyChatsChanged } from './chatOperations';
import { useChatForkCloning, type ChatForkCloning } from './chatWorkspaceHosts';

export type ForkKind = 'here' | 'new-project';

export interface ForkChatInput {
  chatId: string;
  projectId: string | null;
  afterMessageId: string;
  onForked?: (forkId: string) => void;
}

export interface ForkChatDependencies {
  cloning: ChatForkCloning | null;
  navigate: (path: string) => void;
  fork?: typeof forkChat;
}

/** Runs one fork to its end; answers the new chat's id, or null when it failed. */
export async function runChatFork(input: ForkChatInput, intoNewProject: boolean, dependencies: ForkChatDependencies): Promise<string | null> {
  const t = fixedTexts('chat');
  const { chatId, projectId, afterMessageId } = input;
  try {
    let targetProjectId: string | undefined;
    if (intoNewProject) {
      if (projectId === null || dependencies.cloning === null) throw new Error('no project to clone');
      targetProjectId = await dependencies.cloning.clone(projectId);
    }
    const forked = await (dependencies.fork ?? forkChat)(chatId, afterMessageId, targetProjectId ? { targetProjectId } : {});
    if (projectId !== null) dependencies.cloning?.forgetCloneKey(projectId);
    notifyChatsChanged();
    input.onForked?.(forked.chatId);
    toast.success(t('messageActions.forked'));
    dependencies.navigate(routePath('chat', { chatId: forked.chatId }));
    return forked.chatId;
  } catch {
    toast.error(t('messageActions.forkFailed'));
    return null;
  }
}

export interface ForkChat {
  fork: (intoNewProject: boolean) => void;
  forking: ForkKind | null;
  canForkIntoNewProject: boolean;
}

export function useForkChat(input: ForkChatInput): ForkChat {
  const cloning = useChatForkCloning();
  const navigate = useNavigate();
  const [forking, setForking] = useState<ForkKind | null>(null);
  const running = useRef(false);
  const { chatId, projectId, afterMessageId, onForked } = input;
  const canForkIntoNewProject = projectId !== null && cloning !== null;
  const fork = useCallback(
    (intoNewProject: boolean) => {
      if (running.current) return;
      running.current = true;
      setForking(intoNewProject ? 'new-project' : 'here');
      void runChatFork({ chatId, projectId, afterMessageId, onForked }, intoNewProject, { cloning, navigate: (path) => void navigate(path) }).finally(() => {
        running.current = false;
        setForking(null);
      });
    },
    [chatId, projectId, afterMessageId, onForked, cloning, navigate],
  );
  return { fork, forking, canForkIntoNewProject };
}
