// The App and parameter-table surfaces the workspaces mount, and the App's snapshot view, standing
// in until the Apps area builds them: they show nothing a user can read.
import { type RecordFields } from '../../platform/records';
import { SurfacePlaceholder } from '../../platform/routing';

export interface PersistentAppSurfaceProps {
  /** The App's declaration reference ("aa:<appId>"). */
  reference: string;
  active: boolean;
  /** The loaded App: its name becomes the tab's label. */
  onLoaded?: (app: { name: string }) => void;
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
  /** The loaded table: its name becomes the tab's label. */
  onLoaded?: (table: { name: string }) => void;
}

export function PersistentParameterTableSurface({ tableId }: PersistentParameterTableSurfaceProps) {
  return <SurfacePlaceholder name="PersistentParameterTableSurface" detail={tableId} />;
}

export interface ExecutableAppSnapshotViewProps {
  /** The App's detail; its runtime is "executable". */
  detail: RecordFields;
  /** The render context the snapshot is fixed to ("production" or "draft"), when given. */
  context: string | undefined;
}

export function ExecutableAppSnapshotView({ context }: ExecutableAppSnapshotViewProps) {
  return <SurfacePlaceholder name="ExecutableAppSnapshotView" detail={context} />;
}
