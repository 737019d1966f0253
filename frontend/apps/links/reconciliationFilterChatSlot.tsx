// A sent question about an App's reconciliation filter shows in the chat as the question with the
// filter's label, for a message whose context belongs to the chat's project.
import { UserMessageMarkdown } from '../../chat';
import type { ChatSlotEntry, SentMessageProps } from '../../chat/contracts';
import { reconciliationFilterQuestion } from './reconciliationFilterContext';

function ReconciliationFilterBubble({ text, projectId }: SentMessageProps) {
  const filter = reconciliationFilterQuestion(text, projectId);
  if (filter === null) return null;
  return (
    <div data-slot="reconciliation-filter-question" className="flex flex-col items-start gap-1.5">
      <span className="inline-flex items-center rounded-pill bg-primary-tint px-2 py-0.5 text-xs font-medium text-primary-ink">{filter.label}</span>
      <UserMessageMarkdown text={filter.question} />
    </div>
  );
}

export const reconciliationFilterChatSlot: ChatSlotEntry = {
  place: 'user-message',
  claims: ({ text, projectId }) => reconciliationFilterQuestion(text, projectId) !== null,
  View: ReconciliationFilterBubble,
};
