// The conversation's skeleton while its messages load: two user bubbles and two replies.
import { Skeleton } from '../../platform/ui';
import { THREAD_TEXTS } from './threadTexts';

export function ChatHistoryLoading() {
  return (
    <div
      role="status"
      aria-label={THREAD_TEXTS.loadingConversation}
      aria-busy="true"
      data-slot="chat-history-loading"
      className="mx-auto flex w-full max-w-[44rem] flex-1 flex-col gap-8 px-4 py-8"
    >
      <span className="sr-only">{THREAD_TEXTS.loadingConversationSpoken}</span>
      <Skeleton className="ml-auto h-10 w-2/5 rounded-2xl" />
      <div className="flex flex-col gap-2.5">
        <Skeleton className="h-3.5 w-11/12" />
        <Skeleton className="h-3.5 w-4/5" />
        <Skeleton className="h-3.5 w-3/5" />
      </div>
      <Skeleton className="ml-auto h-10 w-1/3 rounded-2xl" />
      <div className="flex flex-col gap-2.5">
        <Skeleton className="h-3.5 w-5/6" />
        <Skeleton className="h-3.5 w-2/3" />
      </div>
    </div>
  );
}
