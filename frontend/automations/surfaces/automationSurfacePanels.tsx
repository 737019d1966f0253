// The panels of the automation studio's surfaces in the project workspace, loaded on demand: the
// active automation (kept alive in the surface pool) and a node's manual reconciliation.
import { useLocation } from 'react-router';
import { PersistentSurface, toAppDeclarationRef, useTexts } from '../../platform';
import {
  parameterTableSurfaceId,
  parseAutomationSurface,
  reconciliationSurfaceRef,
  surfaceInstanceKey,
  type SurfacePanelProps,
} from '../../workspace/contracts';
import type { AutomationSummary } from '../automationsClient';
import { AutomationBuildStateContext, ManualReconciliationSurface, PersistentAutomationSurface } from './automationSurfaceStandIns';
import { useAutomationRevisions, useAutomationsBeingBuilt } from './AutomationWorkspaceProvider';

export function AutomationSurfacePanel({ id, projectId, item, workspace }: SurfacePanelProps<AutomationSummary>) {
  const { t } = useTexts('projects');
  const { projectRevision, byAutomation } = useAutomationRevisions();
  const query = new URLSearchParams(useLocation().search);
  // The node and table of the location are this automation's only while it names this automation.
  const isNamed = parseAutomationSurface(query.get('surface')) === id;
  const own = byAutomation[id];
  const isBuilding = useAutomationsBeingBuilt().some((building) => building.toLowerCase() === id);
  return (
    <AutomationBuildStateContext.Provider value={isBuilding}>
      <PersistentSurface instanceKey={surfaceInstanceKey('automation', id, projectId)}>
        <PersistentAutomationSurface
          projectId={projectId}
          automationId={id}
          requestedNode={isNamed ? (query.get('node') ?? undefined) : undefined}
          requestedTable={isNamed ? (query.get('table') ?? undefined) : undefined}
          revision={projectRevision + (own?.revision ?? 0)}
          revealRevision={own?.reveal ?? 0}
          enabled={item?.enabled ?? true}
          automationName={item?.name ?? t('surfaces.workspace.automation')}
          onOpenReconciliation={(automationId, nodeId, nodeName) => workspace.open(reconciliationSurfaceRef(automationId, nodeId), nodeName || undefined)}
          onOpenParameterTable={(tableId) => workspace.open(parameterTableSurfaceId(tableId))}
          onOpenApp={(appId) => workspace.open(`app:${toAppDeclarationRef(appId)}`)}
        />
      </PersistentSurface>
    </AutomationBuildStateContext.Provider>
  );
}

export function ReconciliationSurfacePanel({ id, surface, projectId, workspace }: SurfacePanelProps) {
  const { t } = useTexts('projects');
  const [automationId = '', nodeId = ''] = id.split(':');
  const automationName = workspace.nameOf(`automation:${automationId.toLowerCase()}`) ?? t('surfaces.workspace.automation');
  return (
    <ManualReconciliationSurface
      projectId={projectId}
      automationId={automationId}
      nodeId={nodeId}
      automationName={automationName}
      onNodeNameResolved={(name) => workspace.rename?.(surface, name)}
    />
  );
}
