// The cards a stored message may carry, loaded together on demand (see threadCardsOnDemand.tsx).
export { DecisionReceiptSummaryCard } from './DecisionReceiptSummaryCard';
export { MessagePlanDocuments } from './PlanDocumentCard';
