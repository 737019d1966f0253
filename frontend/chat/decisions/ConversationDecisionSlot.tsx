// The decision area above the composer: the agent's question when one is pending, else the
// approval part, else (while the agent is not working) the plan review with its error. Only the
// first of them shows; with none the area is left out.
import type { ReactNode } from 'react';

export interface ConversationDecisionSlotProps {
  /** The dock of the pending question. */
  question?: ReactNode;
  /** The approval dock or its notices. */
  authorization?: ReactNode;
  /** The plan review card. */
  plan?: ReactNode;
  planError?: ReactNode;
  working?: boolean;
}

function present(node: ReactNode): boolean {
  return node !== undefined && node !== null && node !== false;
}

export function ConversationDecisionSlot({ question, authorization, plan, planError, working = false }: ConversationDecisionSlotProps) {
  let content: ReactNode = null;
  if (present(question)) content = question;
  else if (present(authorization)) content = authorization;
  else if (!working && (present(plan) || present(planError))) {
    content = (
      <>
        {plan}
        {planError}
      </>
    );
  }
  if (content === null) return null;
  return (
    <div data-testid="conversation-decision-dock" className="flex flex-col gap-2">
      {content}
    </div>
  );
}
