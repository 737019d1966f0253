// The views of the decisions a chat can wait for, loaded together on demand
// (decisionViewsOnDemand.tsx): none of them shows on a new chat.
export { AskUserQuestionDock } from './AskUserQuestionDock';
export { ApprovalDock } from './ApprovalDock';
export { ApprovalExpiredNotice } from './ApprovalExpiredNotice';
export { PlanReviewCard } from './PlanReviewCard';
export { PlanDocumentPanel } from './PlanDocumentPanel';
