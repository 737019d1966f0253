// The snapshot renderer "automation-graph": the graph of the manifest in the request's props.
import type { RecordFields } from '../../platform/records';
import { AutomationGraphView } from './AutomationGraphView';

export function AutomationGraphSnapshot({ props }: { props: RecordFields }) {
  return <AutomationGraphView manifest={props.manifest} />;
}
