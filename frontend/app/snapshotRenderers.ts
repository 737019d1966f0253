// The snapshot renderers of the subsystems after the workspace, registered once, when the snapshot
// page first needs them.
import { loadAppSnapshot } from '../apps';
import { loadAutomationGraphSnapshot } from '../automations';
import { registerSnapshotRenderer } from '../workspace';

export async function registerLaterSnapshotRenderers(): Promise<void> {
  const [automationGraph, app] = await Promise.all([loadAutomationGraphSnapshot(), loadAppSnapshot()]);
  registerSnapshotRenderer('automation-graph', automationGraph);
  registerSnapshotRenderer('app', app);
}
