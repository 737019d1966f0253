// The panels of the Apps' surfaces in the project workspace, loaded on demand: an App (kept alive in
// the surface pool, active while the location names it) and a parameter table. Each names its tab
// with the name it loaded.
import { PersistentSurface } from '../../platform';
import { surfaceInstanceKey, type SurfacePanelProps } from '../../workspace/contracts';
import { PersistentAppSurface, PersistentParameterTableSurface } from './appSurfaceStandIns';

export function AppSurfacePanel({ id, surface, isNamed, workspace }: SurfacePanelProps) {
  // An App's live surface is the same in every project (its kind's route keeps it across projects).
  return (
    <PersistentSurface instanceKey={surfaceInstanceKey('app', id, null)}>
      <PersistentAppSurface reference={id} active={isNamed} onLoaded={(app) => workspace.rename?.(surface, app.name)} />
    </PersistentSurface>
  );
}

export function ParameterTableSurfacePanel({ id, surface, isShown, projectId, workspace }: SurfacePanelProps) {
  return (
    <PersistentParameterTableSurface
      projectId={projectId}
      tableId={id}
      compact
      active={isShown}
      onLoaded={(table) => workspace.rename?.(surface, table.name)}
    />
  );
}
