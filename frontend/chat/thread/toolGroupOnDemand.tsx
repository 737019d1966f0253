// The thread's tool groups load on demand, with the tool captions they show: the start of the page
// draws no tool call. The thread preloads them once it is idle, so a turn's first tool call rarely
// waits; until they are in, a group keeps its line's height and shows no text.
import { onDemandModule } from '../../platform';

export const toolGroupModule = onDemandModule(() => import('./ToolGroup'));

function PendingToolGroup() {
  return <div data-slot="tool-group-pending" aria-hidden="true" className="h-6" />;
}

export const ToolGroupOnDemand = toolGroupModule.view((module) => module.ToolGroup, PendingToolGroup);
