// The contextual panel beside a chat band, with its hide action; until surfaces open in a chat's
// workspace it says what will show there.
import { CHAT_BAND_TEXTS } from './chatBandTexts';
import { ContextualHideButton } from './ContextualPanelActions';
import { WorkspaceSplitPanel } from './WorkspaceSplit';

export function ChatContextualPanel({ surface }: { surface: string }) {
  return (
    <WorkspaceSplitPanel data-testid="map-band" aria-label={CHAT_BAND_TEXTS.contextualPanel} data-surface={surface}>
      <div className="flex h-11 shrink-0 items-center justify-end gap-1 border-b border-border px-2">
        <ContextualHideButton />
      </div>
      <p className="p-6 text-sm text-muted-foreground">{CHAT_BAND_TEXTS.emptyPanel}</p>
    </WorkspaceSplitPanel>
  );
}
