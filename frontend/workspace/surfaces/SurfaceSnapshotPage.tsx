import { RoutePlaceholder } from '../../platform';

export function SurfaceSnapshotPage() {
  return <RoutePlaceholder name="SurfaceSnapshotPage" />;
}
