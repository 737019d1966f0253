// The mounted surfaces of the project workspace's panel: one absolutely placed tab panel per open
// surface below the tab strip, hidden unless its surface is active and the picker is not showing,
// so a surface keeps its state while another is shown. Each is told whether it is the active one
// (`SurfaceActiveContext`); all but the picker may be annotated while they show a resource.
import type { ReactNode } from 'react';
import { AgentSurface, ScheduledContextPanel } from '../../agents';
import { PersistentParameterTableSurface } from '../../apps';
import { AutomationBuildStateContext, ManualReconciliationSurface } from '../../automations';
import { AnnotatableResourcePanel, SessionSourceResolver, SessionSourcesInventory } from '../../chat';
import { Alert, AlertDescription, Button, Skeleton, toAppDeclarationRef, useApiErrorText } from '../../platform';
import type { Document } from '../documents/documentRecords';
import { DocumentViewer, DocumentsSurface } from '../documents/surfaces/documentSurfaceStandIns';
import { tabInfo, type InventoryNames } from './projectWorkspaceTabs';
import type { ProjectWorkspaceAction, ProjectWorkspaceState } from './projectWorkspaceState';
import type { ProjectWorkspaceTexts } from './projectWorkspaceTexts';
import { SurfaceActiveContext } from './surfaceActiveContext';
import { parseAgentSurface, parseAutomationSurface, type SurfaceRef } from './surfaceRefs';
import type { WorkspaceChatSchedules } from './useWorkspaceChatSchedules';

export type RenderAutomation = (
  automationId: string,
  openReconciliation: (automationId: string, nodeId: string, nodeName?: string) => void,
  openParameterTable: (tableId: string) => void,
  openApp: (appId: string) => void,
) => ReactNode;

export type RenderApp = (reference: string, active: boolean) => ReactNode;

export interface ProjectSurfacePanelsProps {
  state: ProjectWorkspaceState;
  dispatch: (action: ProjectWorkspaceAction) => void;
  names: InventoryNames;
  texts: ProjectWorkspaceTexts;
  projectId: string;
  nameProject: string;
  /** The schedules that have a panel. */
  scheduleIds: readonly string[];
  chatSchedules: WorkspaceChatSchedules;
  /** The panel is on screen. */
  isPanelVisible: boolean;
  renderApp: RenderApp;
  renderAutomation: RenderAutomation;
  /** The open App the location names ("app:<reference>"), else null. */
  locationApp: string | null;
  /** The automations the chat's current run is building. */
  buildingAutomationIds: readonly string[];
}

/** All automation tabs share one panel, and so do all agent tabs; every other tab has its own. */
export function surfacePanelId(surface: SurfaceRef, tabId: string): string {
  const kind = surface.split(':', 1)[0];
  if (kind === 'automation') return 'contextual-panel-automations';
  if (kind === 'agent') return 'contextual-panel-agents';
  return `contextual-panel-${tabId}`;
}

interface PanelProps {
  surface: SurfaceRef;
  testId?: string | undefined;
  isShown: boolean;
  isAnnotatable: boolean;
  /** The id of the tab of the surface it shows. */
  labelledBy: string;
  /** The agent is building the automation shown. */
  isBuilding?: boolean;
  children: ReactNode;
}

function SurfacePanel({ surface, testId, isShown, isAnnotatable, labelledBy, isBuilding = false, children }: PanelProps) {
  return (
    <div
      role="tabpanel"
      id={surfacePanelId(surface, labelledBy)}
      aria-labelledby={labelledBy}
      data-testid={testId}
      data-surface={surface}
      hidden={!isShown}
      className="absolute inset-0 overflow-auto"
    >
      <SurfaceActiveContext.Provider value={isShown}>
        <AutomationBuildStateContext.Provider value={isBuilding}>
          <AnnotatableResourcePanel active={isShown && isAnnotatable}>{children}</AnnotatableResourcePanel>
        </AutomationBuildStateContext.Provider>
      </SurfaceActiveContext.Provider>
    </div>
  );
}

/** A schedule's panel: its surface once the chat's list is known, else the loading or the failure. */
function SchedulePanelBody({ scheduleId, chatSchedules, isAgentOpened, tryAgain }: { scheduleId: string; chatSchedules: WorkspaceChatSchedules; isAgentOpened: boolean; tryAgain: string }) {
  const errorText = useApiErrorText();
  if (!isAgentOpened && chatSchedules.error !== null) {
    return (
      <Alert variant="destructive" className="m-4 w-auto">
        <AlertDescription className="flex flex-col items-start gap-2">
          {errorText(chatSchedules.error)}
          <Button variant="outline" size="sm" onClick={chatSchedules.retry}>
            {tryAgain}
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
  return <ScheduledContextPanel scheduledId={scheduleId} />;
}

export function ProjectSurfacePanels(props: ProjectSurfacePanelsProps) {
  const { state, dispatch, names, texts, projectId, nameProject, scheduleIds, chatSchedules, isPanelVisible, renderApp, renderAutomation, locationApp, buildingAutomationIds } = props;
  const { active, chatId } = state;
  const isShown = (surface: SurfaceRef) => isPanelVisible && active === surface;
  const idOf = (surface: SurfaceRef) => tabInfo(state, surface, names, texts).id;
  const panel = (surface: SurfaceRef, children: ReactNode) => (
    <SurfacePanel key={surface} surface={surface} isShown={isShown(surface)} isAnnotatable labelledBy={idOf(surface)}>
      {children}
    </SurfacePanel>
  );
  const activeAutomation = parseAutomationSurface(active);
  const activeAgent = parseAgentSurface(active);
  const automationName = (automationId: string) => names.automations.get(automationId.toLowerCase()) ?? texts.automation;

  return (
    <>
      {state.automations.length > 0 && (
        <SurfacePanel
          surface={activeAutomation === null ? 'automation' : `automation:${activeAutomation}`}
          testId="contextual-panel-map"
          isShown={isPanelVisible && activeAutomation !== null}
          isAnnotatable={false}
          labelledBy={idOf(activeAutomation === null ? 'automation:' : `automation:${activeAutomation}`)}
          isBuilding={activeAutomation !== null && buildingAutomationIds.some((id) => id.toLowerCase() === activeAutomation)}
        >
          {activeAutomation !== null &&
            renderAutomation(
              activeAutomation,
              (automationId, nodeId, nodeName) => dispatch({ type: 'openReconciliation', automationId, nodeId, ...(nodeName ? { label: nodeName } : {}) }),
              (tableId) => dispatch({ type: 'openParameterTable', tableId }),
              (appId) => dispatch({ type: 'openApp', reference: toAppDeclarationRef(appId) }),
            )}
        </SurfacePanel>
      )}
      {scheduleIds.map((scheduleId) =>
        panel(
          `scheduled:${scheduleId}`,
          <SchedulePanelBody scheduleId={scheduleId} chatSchedules={chatSchedules} isAgentOpened={scheduleId in state.agentSchedules} tryAgain={texts.tryAgain} />,
        ),
      )}
      {chatId !== null && state.sourcesOpen &&
        panel(
          'sources',
          <SessionSourcesInventory
            chatId={chatId}
            projectId={projectId}
            projectName={nameProject}
            onOpenSource={(source) => dispatch({ type: 'openSource', sourceId: source.id, label: source.name })}
          />,
        )}
      {chatId !== null &&
        state.sources.map((sourceId) =>
          panel(
            `source:${sourceId}`,
            <SessionSourceResolver chatId={chatId} sourceId={sourceId} onUnavailable={() => dispatch({ type: 'close', surface: `source:${sourceId}` })} />,
          ),
        )}
      {state.documentsOpen &&
        panel(
          'documents',
          <DocumentsSurface
            isVisible={isShown('documents')}
            projectId={projectId}
            projectName={nameProject}
            onOpenDocument={(document: Document) => dispatch({ type: 'openDocument', documentId: document.id, label: document.name })}
          />,
        )}
      {state.documents.map((documentId) => panel(`document:${documentId}`, <DocumentViewer projectId={projectId} documentId={documentId} />))}
      {state.reconciliations.map((id) => {
        const [automationId = '', nodeId = ''] = id.split(':');
        return panel(
          `recon:${id}`,
          <ManualReconciliationSurface projectId={projectId} automationId={automationId} nodeId={nodeId} automationName={automationName(automationId)} />,
        );
      })}
      {state.tables.map((tableId) => {
        const surface = `parameter-table:${tableId}`;
        return panel(surface, <PersistentParameterTableSurface projectId={projectId} tableId={tableId} compact active={isShown(surface)} />);
      })}
      {state.apps.map((reference) => {
        const surface = `app:${reference}`;
        return (
          <SurfacePanel key={surface} surface={surface} testId="contextual-app-panel" isShown={isShown(surface)} isAnnotatable={false} labelledBy={idOf(surface)}>
            {renderApp(reference, locationApp === surface)}
          </SurfacePanel>
        );
      })}
      {state.agents.length > 0 && (
        <SurfacePanel
          surface={activeAgent === null ? 'agent' : `agent:${activeAgent}`}
          testId="contextual-agent-panel"
          isShown={isPanelVisible && activeAgent !== null}
          isAnnotatable
          labelledBy={idOf(activeAgent === null ? 'agent:' : `agent:${activeAgent}`)}
        >
          {activeAgent !== null && <AgentSurface agentId={activeAgent} />}
        </SurfacePanel>
      )}
    </>
  );
}
