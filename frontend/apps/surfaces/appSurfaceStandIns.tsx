// The App and parameter-table surfaces the workspaces mount, standing in until the Apps area builds
// them: they show nothing a user can read.
import { SurfacePlaceholder } from '../../platform';

export interface PersistentAppSurfaceProps {
  /** The App's declaration reference ("aa:<appId>"). */
  reference: string;
  active: boolean;
}

export function PersistentAppSurface({ reference, active }: PersistentAppSurfaceProps) {
  return (
    <div data-testid="app-surface" data-active={active} className="h-full">
      <SurfacePlaceholder name="PersistentAppSurface" detail={reference} />
    </div>
  );
}

export interface PersistentParameterTableSurfaceProps {
  projectId: string;
  tableId: string;
  compact: boolean;
  active: boolean;
}

export function PersistentParameterTableSurface({ tableId }: PersistentParameterTableSurfaceProps) {
  return <SurfacePlaceholder name="PersistentParameterTableSurface" detail={tableId} />;
}
