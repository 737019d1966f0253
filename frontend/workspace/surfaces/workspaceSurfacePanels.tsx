// The panels of the workspace's own kinds of surfaces, loaded on demand with the first of them.
import { SessionSourceResolver, SessionSourcesInventory } from '../../chat';
import { useApiErrorText } from '../../platform/api';
import { useTexts } from '../../platform/i18n';
import { Alert, AlertDescription, Button, Skeleton } from '../../platform/ui';
import type { Document } from '../documents/documentRecords';
import { DocumentsSurface } from '../documents/surfaces/DocumentsSurface';
import { DocumentViewer } from '../documents/viewer/DocumentViewer';
import type { SurfacePanelProps } from './surfaceKinds';
import { projectSurfaceHref } from './workspaceLinks';
import { useScheduleSurfaces } from './workspaceChatSchedulesContext';
import { useWorkspaceParts } from './workspaceParts';

export function DocumentsPanel({ isShown, projectId, projectName, workspace }: SurfacePanelProps) {
  return (
    <DocumentsSurface
      isVisible={isShown}
      projectId={projectId}
      projectName={projectName}
      onOpenDocument={(document: Document) => workspace.open(`document:${document.id}`, document.name)}
      documentHref={(document: Document) => projectSurfaceHref(projectId, `document:${document.id}`)}
    />
  );
}

export function DocumentPanel({ id, surface, projectId, workspace }: SurfacePanelProps) {
  const { CodeViewerPanel } = useWorkspaceParts();
  return (
    <DocumentViewer
      projectId={projectId}
      documentId={id}
      codeViewer={CodeViewerPanel}
      onLoaded={(document: Document) => workspace.rename?.(surface, document.name)}
    />
  );
}

export function SourcesPanel({ chatId, projectId, projectName, workspace }: SurfacePanelProps) {
  if (chatId === null) return null;
  return (
    <SessionSourcesInventory
      chatId={chatId}
      projectId={projectId}
      projectName={projectName}
      onOpenSource={(source) => workspace.open(`source:${source.id}`, source.name)}
      documentHref={projectSurfaceHref}
    />
  );
}

export function SourcePanel({ id, surface, chatId, workspace }: SurfacePanelProps) {
  if (chatId === null) return null;
  return <SessionSourceResolver chatId={chatId} sourceId={id} onUnavailable={() => workspace.close(surface)} />;
}

/** A schedule's panel: its surface once the chat's list is known, else the loading or the failure. */
export function SchedulePanel({ id }: SurfacePanelProps) {
  const { chatSchedules, agentSchedules } = useScheduleSurfaces();
  const { SchedulePanel: ScheduledSurface } = useWorkspaceParts();
  const errorText = useApiErrorText();
  const { t } = useTexts('projects');
  const isAgentOpened = id in agentSchedules;
  if (!isAgentOpened && chatSchedules.error !== null) {
    return (
      <Alert variant="destructive" className="m-4 w-auto">
        <AlertDescription className="flex flex-col items-start gap-2">
          {errorText(chatSchedules.error)}
          <Button variant="outline" size="sm" onClick={chatSchedules.retry}>
            {t('surfaces.workspace.tryAgain')}
          </Button>
        </AlertDescription>
      </Alert>
    );
  }
  if (!isAgentOpened && chatSchedules.schedules === null) {
    return (
      <div data-testid="scheduled-panel-loading" aria-busy="true" className="flex flex-col gap-3 p-6">
        <Skeleton className="h-6 w-1/2" />
        <Skeleton className="h-4 w-3/4" />
        <Skeleton className="h-4 w-2/3" />
      </div>
    );
  }
  return <ScheduledSurface scheduledId={id} />;
}
