// The split workspace drawn before the chat is known: a chat band and, when the layout or the
// chat's stored tabs show one, the contextual band, each with a header bar of skeletons.
import type { CSSProperties } from 'react';
import { isDesktopShell } from '../../platform/desktop';
import { mergeClassNames, Skeleton } from '../../platform/ui';
import { chatHasStoredSurface, MIN_CHAT_COLUMN_WIDTH } from '../../workspace/contracts';
import { useChatLayout } from '../runtime/chatLayout';

function HeaderSkeleton() {
  return (
    <div className="flex h-11 shrink-0 items-center gap-2 border-b border-border px-3">
      <Skeleton className="h-4 w-24" />
      <Skeleton className="h-4 w-40" />
    </div>
  );
}

export function SessionWorkspaceLoadingShell({ chatId }: { chatId: string }) {
  const layout = useChatLayout();
  const chatPosition = layout?.chatPosition ?? 'left';
  const chatRatio = layout?.chatRatio ?? 0.5;
  const contextualVisible = (layout?.contextualVisible ?? false) || chatHasStoredSurface(chatId);
  const chatStyle: CSSProperties = contextualVisible ? { width: `${String(chatRatio * 100)}%`, minWidth: MIN_CHAT_COLUMN_WIDTH } : { width: '100%' };
  const chatOnRight = chatPosition === 'right';
  return (
    <div
      role="status"
      aria-busy="true"
      aria-label="Loading session workspace"
      data-testid="session-workspace-loading-shell"
      data-contextual-visible={contextualVisible ? 'true' : 'false'}
      className={mergeClassNames('flex w-full overflow-hidden', isDesktopShell() ? 'h-full' : 'h-dvh', chatOnRight && 'flex-row-reverse')}
    >
      <span className="sr-only">Loading session workspace</span>
      <div
        role="status"
        aria-label="Loading conversation"
        data-testid="session-loading-chat-band"
        style={chatStyle}
        className={mergeClassNames('flex shrink-0 flex-col', contextualVisible && (chatOnRight ? 'border-l border-border' : 'border-r border-border'))}
      >
        <HeaderSkeleton />
        <div className="mx-auto flex w-full max-w-[44rem] flex-1 flex-col gap-6 px-4 py-8">
          <Skeleton className="ml-auto h-10 w-2/5 rounded-2xl" />
          <Skeleton className="h-3.5 w-4/5" />
          <Skeleton className="h-3.5 w-3/5" />
        </div>
      </div>
      <div data-testid="session-loading-contextual-band" className={mergeClassNames('flex min-w-0 flex-col', contextualVisible ? 'flex-1' : 'w-0 overflow-hidden')}>
        {contextualVisible ? <HeaderSkeleton /> : null}
      </div>
    </div>
  );
}
