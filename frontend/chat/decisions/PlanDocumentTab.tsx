// The contextual panel's tab of an open plan document, and the panel of the active one.
import { FileText } from 'lucide-react';
import { SurfaceTab, type TabDragProps } from '../../platform/ui';
import { useChatActivityTexts } from '../thread/chatActivityTexts';
import { planDocumentKey } from '../thread/planDocument';
import { usePlanDocuments } from '../thread/planDocumentsContext';
import { PlanDocumentPanelOnDemand } from './decisionViewsOnDemand';

export const PLAN_TAB_PANEL_ID = 'contextual-panel-plan';

export function planDocumentTabId(documentId: string): string {
  return `contextual-tab-plan-${documentId}`;
}

export interface PlanDocumentTabProps {
  documentId: string;
  drag?: TabDragProps | undefined;
}

export function PlanDocumentTab({ documentId, drag }: PlanDocumentTabProps) {
  const plans = usePlanDocuments();
  const texts = useChatActivityTexts().planDocument;
  const document = plans?.openDocuments.find((entry) => entry.id === documentId);
  if (!plans || document === undefined) return null;
  const tabId = planDocumentTabId(document.id);
  return (
    <SurfaceTab
      id={tabId}
      testId="plan-document-tab"
      closeTestId="plan-document-tab-close"
      label={document.title}
      icon={<FileText aria-hidden="true" />}
      selected={plans.activeDocument?.id === document.id}
      ariaControls={PLAN_TAB_PANEL_ID}
      closeLabel={texts.close(document.title)}
      onSelect={() => plans.activateDocument(document.id)}
      onClose={() => plans.closeDocument(document.id)}
      drag={drag}
    />
  );
}

export function PlanDocumentTabPanel({ hidden = false }: { hidden?: boolean }) {
  const plans = usePlanDocuments();
  const active = plans?.activeDocument;
  if (!plans || !active) return null;
  return (
    <div
      role="tabpanel"
      id={PLAN_TAB_PANEL_ID}
      aria-labelledby={planDocumentTabId(active.id)}
      hidden={hidden}
      className="flex h-full min-h-0 flex-col"
    >
      {active.type === 'app_design' ? (
        <div id={`app-design-document-${active.id}`} className="h-full min-h-0" />
      ) : (
        <PlanDocumentPanelOnDemand
          title={active.title}
          markdown={plans.markdown}
          html={plans.html}
          documentKey={planDocumentKey(active)}
          loading={plans.loading}
          error={plans.error}
          onRetry={plans.retry}
          scrollTop={plans.scrollTop}
          onScrollTop={plans.setScrollTop}
          revealNonce={plans.revealNonce}
          active={!hidden}
        />
      )}
    </div>
  );
}
