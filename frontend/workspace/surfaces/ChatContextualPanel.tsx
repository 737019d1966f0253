// The contextual panel beside a chat band, with its hide action: the tabs of the open plan
// documents and the active one's panel; with nothing open it says what will show there.
import { PlanDocumentTab, PlanDocumentTabPanel, usePlanDocuments } from '../../chat';
import { SurfaceTabStrip } from '../../platform';
import { CHAT_BAND_TEXTS } from './chatBandTexts';
import { ContextualHideButton } from './ContextualPanelActions';
import { parsePlanSurface } from './surfaceRefs';
import { WorkspaceSplitPanel } from './WorkspaceSplit';

export function ChatContextualPanel({ surface }: { surface: string }) {
  const plans = usePlanDocuments();
  const openDocuments = plans?.openDocuments ?? [];
  const showsPlan = parsePlanSurface(surface) !== null && plans?.activeDocument != null;
  return (
    <WorkspaceSplitPanel data-testid="map-band" aria-label={CHAT_BAND_TEXTS.contextualPanel} data-surface={surface}>
      {openDocuments.length > 0 ? (
        <SurfaceTabStrip label={CHAT_BAND_TEXTS.contextualPanel} actions={<ContextualHideButton />}>
          {openDocuments.map((document) => (
            <PlanDocumentTab key={document.id} documentId={document.id} />
          ))}
        </SurfaceTabStrip>
      ) : (
        <div className="flex h-11 shrink-0 items-center justify-end gap-1 border-b border-border px-2">
          <ContextualHideButton />
        </div>
      )}
      {showsPlan ? (
        <div className="min-h-0 flex-1">
          <PlanDocumentTabPanel />
        </div>
      ) : (
        <p className="p-6 text-sm text-muted-foreground">{CHAT_BAND_TEXTS.emptyPanel}</p>
      )}
    </WorkspaceSplitPanel>
  );
}
