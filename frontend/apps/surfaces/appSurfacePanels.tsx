// The panels of the Apps' surfaces in the project workspace, loaded on demand: an App (kept alive in
// the surface pool, active while the location names it) and a parameter table.
import { PersistentSurface } from '../../platform';
import { surfaceInstanceKey, type SurfacePanelProps } from '../../workspace/contracts';
import { PersistentAppSurface, PersistentParameterTableSurface } from './appSurfaceStandIns';

export function AppSurfacePanel({ id, isNamed, projectId }: SurfacePanelProps) {
  return (
    <PersistentSurface instanceKey={surfaceInstanceKey('app', id, projectId)}>
      <PersistentAppSurface reference={id} active={isNamed} />
    </PersistentSurface>
  );
}

export function ParameterTableSurfacePanel({ id, isShown, projectId }: SurfacePanelProps) {
  return <PersistentParameterTableSurface projectId={projectId} tableId={id} compact active={isShown} />;
}
