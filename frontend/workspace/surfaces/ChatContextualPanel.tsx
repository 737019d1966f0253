// The contextual panel beside a chat band, with its maximise and hide actions: the tabs of the open
// plan documents and the active one's panel. With nothing open in it, a chat without a project offers the
// project chooser here, which moves the chat into the chosen project; otherwise it says what will
// show there.
import { useState } from 'react';
import { moveChatToProject, notifyChatsChanged, PlanDocumentTab, PlanDocumentTabPanel, usePlanDocuments } from '../../chat';
import { ChatRequestError } from '../../chat/contracts';
import { Alert, AlertDescription, SurfaceTabStrip } from '../../platform';
import { ProjectPickerChip } from '../projects/ProjectPickerChip';
import { CHAT_BAND_TEXTS } from './chatBandTexts';
import { ContextualHideButton, ContextualMaximizeToggle } from './ContextualPanelActions';
import { parsePlanSurface } from './surfaceRefs';
import { WorkspaceSplitPanel } from './WorkspaceSplit';

export interface ChatContextualPanelProps {
  surface: string;
  /** The chat that a chosen project takes in; without it the panel offers no chooser. */
  chatId?: string;
  onProjectBound?: (projectId: string) => void;
}

function ChooseProjectState({ chatId, onProjectBound }: { chatId: string; onProjectBound: (projectId: string) => void }) {
  const [assigning, setAssigning] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const assign = async (projectId: string | null) => {
    if (projectId === null || assigning) return;
    setAssigning(true);
    setError(null);
    try {
      await moveChatToProject(chatId, projectId);
      notifyChatsChanged();
      onProjectBound(projectId);
    } catch (failure) {
      setError(failure instanceof ChatRequestError && failure.message !== '' ? failure.message : CHAT_BAND_TEXTS.assignProjectFailed);
    } finally {
      setAssigning(false);
    }
  };
  return (
    <div data-testid="contextual-choose-project" className="flex flex-col items-start gap-3 p-6">
      <h2 className="text-sm font-medium">{CHAT_BAND_TEXTS.chooseProjectHeading}</h2>
      <p className="text-sm text-muted-foreground">{CHAT_BAND_TEXTS.chooseProjectText}</p>
      <fieldset disabled={assigning} aria-busy={assigning || undefined} className="flex items-center gap-2">
        <ProjectPickerChip projectId={null} onChange={(projectId) => void assign(projectId)} />
        {assigning ? (
          <span role="status" className="text-sm text-muted-foreground">
            {CHAT_BAND_TEXTS.assigningProject}
          </span>
        ) : null}
      </fieldset>
      {error !== null ? (
        <Alert variant="destructive" data-testid="contextual-choose-project-error">
          <AlertDescription>{error}</AlertDescription>
        </Alert>
      ) : null}
    </div>
  );
}

export function ChatContextualPanel({ surface, chatId, onProjectBound }: ChatContextualPanelProps) {
  const plans = usePlanDocuments();
  const openDocuments = plans?.openDocuments ?? [];
  const isPlanSurface = parsePlanSurface(surface) !== null;
  const showsPlan = isPlanSurface && plans?.activeDocument != null;
  const offersProjects = chatId !== undefined && onProjectBound !== undefined && !surface.startsWith('app:') && !isPlanSurface;
  return (
    <WorkspaceSplitPanel data-testid="map-band" aria-label={CHAT_BAND_TEXTS.contextualPanel} data-surface={surface}>
      <SurfaceTabStrip
        label={CHAT_BAND_TEXTS.contextualSurfaces}
        emptyText={CHAT_BAND_TEXTS.noSurfaces}
        actions={
          <>
            {surface !== 'empty' && <ContextualMaximizeToggle />}
            <ContextualHideButton />
          </>
        }
      >
        {openDocuments.map((document) => (
          <PlanDocumentTab key={document.id} documentId={document.id} />
        ))}
      </SurfaceTabStrip>
      {showsPlan ? (
        <div className="min-h-0 flex-1">
          <PlanDocumentTabPanel />
        </div>
      ) : offersProjects ? (
        <ChooseProjectState chatId={chatId} onProjectBound={onProjectBound} />
      ) : (
        <p className="p-6 text-sm text-muted-foreground">{CHAT_BAND_TEXTS.emptyPanel}</p>
      )}
    </WorkspaceSplitPanel>
  );
}
