// The decision views (the question and approval docks, the approval notices, the plan review card
// and the plan document panel) load on demand, so the start of the page does not carry them. A chat
// view preloads them once the page is idle, so a dock that appears later shows at once. Until the
// code is in, the place shows nothing; when it fails to load, the place offers a reload.
import { onDemandModule } from '../../platform/routing';
// The docks' small style sheet comes with the page, so a dock never waits on, nor fails for, a
// style sheet of its own.
import './decisionDock.css';

export const decisionViews = onDemandModule(() => import('./decisionViews'));

export const AskUserQuestionDockOnDemand = decisionViews.view((views) => views.AskUserQuestionDock);
export const ApprovalDockOnDemand = decisionViews.view((views) => views.ApprovalDock);
export const ApprovalExpiredNoticeOnDemand = decisionViews.view((views) => views.ApprovalExpiredNotice);
export const PlanReviewCardOnDemand = decisionViews.view((views) => views.PlanReviewCard);
export const PlanDocumentPanelOnDemand = decisionViews.view((views) => views.PlanDocumentPanel);
