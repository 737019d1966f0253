// The thread's tool groups load on demand, with the tool captions they show: the start of the page
// draws no tool call. The thread preloads them once it is idle, so a turn's first tool call rarely
// waits; until they are in, a group keeps its line's height and shows no text. Should the code fail
// to load, each group says so in one quiet line rather than a notice of its own.
import { useTexts } from '../../platform/i18n';
import { onDemandModule } from '../../platform/routing';

export const toolGroupModule = onDemandModule(() => import('./ToolGroup'));

function PendingToolGroup() {
  return <div data-slot="tool-group-pending" aria-hidden="true" className="h-6" />;
}

function ToolGroupLoadFailed() {
  const { t } = useTexts('common');
  return (
    <p data-slot="tool-group-load-failed" className="flex h-6 items-center text-xs text-muted-foreground">
      {t('onDemandLoadFailed.title')}
    </p>
  );
}

export const ToolGroupOnDemand = toolGroupModule.view((module) => module.ToolGroup, PendingToolGroup, ToolGroupLoadFailed);
