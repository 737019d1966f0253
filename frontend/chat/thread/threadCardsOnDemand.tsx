// The cards a message may carry that the new chat page never draws (the plan documents under an
// agent's message, the folded answer to an agent's question) load on demand with their activity
// texts. The chat's workspaces load them with their own code (`loadThreadCards`), so a chat that
// opens with such a message shows its cards in its first paint.
import { onDemandModule } from '../../platform/routing';

const threadCards = onDemandModule(() => import('./threadCards'));

/** Loads the cards' code; the workspaces of a chat wait for it before they show. */
export const loadThreadCards = threadCards.load;

export const MessagePlanDocumentsOnDemand = threadCards.view((cards) => cards.MessagePlanDocuments);
export const DecisionReceiptSummaryCardOnDemand = threadCards.view((cards) => cards.DecisionReceiptSummaryCard);
