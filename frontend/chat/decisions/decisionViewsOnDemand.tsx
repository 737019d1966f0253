// The decision views (the question and approval docks, the approval notices, the plan review card
// and the plan document panel) load on demand, so the start of the page does not carry them. A chat
// view preloads them once the page is idle, so a dock that appears later shows at once. Until the
// code is in, the place shows nothing; when it fails to load, the place offers a reload.
import { Suspense, lazy, useState, type ComponentType } from 'react';
import { OnDemandBoundary } from '../../platform';
import { once, whenIdle } from '../thread/markdownOnDemand';

type DecisionViews = typeof import('./decisionViews');

let loadedViews: DecisionViews | null = null;

/** Loads the decision views once per page; a failed load may be tried again by the next view. */
export const loadDecisionViews = once(async (): Promise<DecisionViews> => {
  loadedViews = await import('./decisionViews');
  return loadedViews;
});

/** Starts loading the decision views when the page is idle; returns the cancel. */
export function preloadDecisionViews(): () => void {
  if (loadedViews !== null) return () => undefined;
  // A failure here is left for the view that needs them, which tries again.
  return whenIdle(() => void loadDecisionViews().catch(() => undefined));
}

function onDemandView<Props extends object>(pick: (views: DecisionViews) => ComponentType<Props>): ComponentType<Props> {
  const Loading = lazy(async () => ({ default: pick(await loadDecisionViews()) }));
  function DecisionViewOnDemand(props: Props) {
    // Once the views are in, a view shows in its first render; the choice holds for the view's life,
    // so it is never mounted twice.
    const [View] = useState<ComponentType<Props>>(() => (loadedViews === null ? Loading : pick(loadedViews)));
    return (
      <OnDemandBoundary>
        <Suspense fallback={null}>
          <View {...props} />
        </Suspense>
      </OnDemandBoundary>
    );
  }
  return DecisionViewOnDemand;
}

export const AskUserQuestionDockOnDemand = onDemandView((views) => views.AskUserQuestionDock);
export const ApprovalDockOnDemand = onDemandView((views) => views.ApprovalDock);
export const ApprovalExpiredNoticeOnDemand = onDemandView((views) => views.ApprovalExpiredNotice);
export const PlanReviewCardOnDemand = onDemandView((views) => views.PlanReviewCard);
export const PlanDocumentPanelOnDemand = onDemandView((views) => views.PlanDocumentPanel);
