// The folded answer to an agent's question, shown in place of the user's message: the heading and
// the numbered questions with their answers, which keep their line breaks.
import { fieldsOf, isText, readList } from '../../platform/records';
import { useChatActivityTexts } from './chatActivityTexts';

export interface DecisionReceiptSummaryCardProps {
  /** The summary the page folded into the message. */
  summary: unknown;
}

function readItem(value: unknown): { questionId: string; question: string; answer: string } | null {
  const { questionId, question, answer } = fieldsOf(value);
  if (!isText(questionId) || !isText(question) || !isText(answer)) return null;
  return { questionId, question, answer };
}

export function DecisionReceiptSummaryCard({ summary }: DecisionReceiptSummaryCardProps) {
  const texts = useChatActivityTexts().receipt;
  const fields = fieldsOf(summary);
  const items = readList(fields.items, readItem);
  const pending = fields.pending === true;
  return (
    <section
      aria-label={texts.summaryLabel}
      data-slot="decision-receipt-summary"
      data-submission-identity={isText(fields.submissionIdentity) ? fields.submissionIdentity : undefined}
      className="ml-auto flex w-full max-w-[32rem] flex-col gap-2 rounded-xl border border-border bg-card p-3 text-sm"
    >
      <h3 className="font-medium">{pending ? texts.sending : texts.sent}</h3>
      <ol className="flex list-decimal flex-col gap-1.5 pl-5">
        {items.map((item) => (
          <li key={item.questionId}>
            <span className="text-muted-foreground">{item.question}</span>
            <span className="block whitespace-pre-line">{item.answer}</span>
          </li>
        ))}
      </ol>
    </section>
  );
}
