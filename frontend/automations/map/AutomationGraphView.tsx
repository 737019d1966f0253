// The automation graph of a manifest, standing in until the studio's graph is built: it shows
// nothing a user can read.
import { SurfacePlaceholder } from '../../platform/routing';

export interface AutomationGraphViewProps {
  /** The automation manifest whose graph is drawn. */
  manifest: unknown;
}

export function AutomationGraphView({ manifest }: AutomationGraphViewProps) {
  return <SurfacePlaceholder name="AutomationGraphView" detail={manifest === undefined ? undefined : 'manifest'} />;
}
