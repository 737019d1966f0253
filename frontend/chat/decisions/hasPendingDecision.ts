// Whether the chat waits for the user's decision, which keeps the composer's "continue" offer and
// the stopped-turn actions away. Each kind of decision contributes its own part.

export interface PendingDecisionParts {
  /** An agent question is pending. */
  question: boolean;
  /** An approval waits for the user. */
  authorization?: boolean;
  /** A plan waits for review. */
  planReview?: boolean;
}

export function hasPendingDecision(parts: PendingDecisionParts): boolean {
  return parts.question || parts.authorization === true || parts.planReview === true;
}
