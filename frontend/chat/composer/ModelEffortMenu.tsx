// The model and effort menu behind the toolbar's selector: the catalog's models in its order (a
// choice leaves the menu open) and the effort slider over the chosen model's levels.
import { Check } from 'lucide-react';
import { useTexts } from '../../platform/i18n';
import { Badge, mergeClassNames } from '../../platform/ui';
import type { AgentRunEffort } from '../runs/agentRunTypes';
import { EffortSlider } from './EffortSlider';
import { ModelProviderIcon } from './ModelProviderIcon';
import type { AgentModel } from './useAgentModels';

/** The badge of a staff-only model; the catalog's own word, not translated. */
export const STAFF_BADGE_TEXT = 'Staff';

export interface ModelEffortMenuProps {
  models: readonly AgentModel[];
  value: string;
  levels: readonly AgentRunEffort[];
  effort: AgentRunEffort;
  locked: boolean;
  onChange: (modelId: string) => void;
  onEffortChange: (level: string) => void;
}

export function ModelEffortMenu({ models, value, levels, effort, locked, onChange, onEffortChange }: ModelEffortMenuProps) {
  const { t } = useTexts('chat');
  return (
    <div data-slot="model-effort-menu" className="flex flex-col py-1 text-sm">
      <p id="model-effort-menu-heading" className="px-3 py-1.5 text-xs font-medium text-muted-foreground">
        {t('composerControls.modelLabel')}
      </p>
      <ul aria-labelledby="model-effort-menu-heading" className="flex max-h-64 flex-col overflow-y-auto px-1">
        {models.map((model) => {
          const chosen = model.id === value;
          return (
            <li key={model.id}>
              <button
                type="button"
                aria-pressed={chosen}
                disabled={locked}
                onClick={() => {
                  if (!chosen) onChange(model.id);
                }}
                className={mergeClassNames(
                  'flex w-full items-center gap-2 rounded-(--select-menu-item-radius) px-2 py-1.5 text-left outline-none hover:bg-(--list-item-highlight) focus-visible:bg-(--list-item-highlight) focus-visible:ring-2 focus-visible:ring-ring disabled:opacity-60',
                )}
              >
                <ModelProviderIcon provider={model.provider} className="size-4" />
                <span className="min-w-0 flex-1 truncate">{model.label}</span>
                {model.audience === 'staff' ? <Badge variant="secondary">{STAFF_BADGE_TEXT}</Badge> : null}
                {chosen ? <Check aria-hidden="true" className="size-4 shrink-0" /> : <span className="size-4 shrink-0" />}
              </button>
            </li>
          );
        })}
      </ul>
      <div role="separator" className="my-1 h-px bg-border" />
      <div className="flex flex-col gap-2 px-3 py-2">
        <p className="flex items-center justify-between text-xs">
          <span className="font-medium text-muted-foreground">{t('composerControls.effort')}</span>
          <span data-testid="model-effort-shown">{t(`composerControls.efforts.${effort}.label`)}</span>
        </p>
        <p aria-hidden="true" className="flex justify-between text-[11px] text-muted-foreground">
          <span>{t('composerControls.faster')}</span>
          <span>{t('composerControls.moreReasoning')}</span>
        </p>
        <EffortSlider levels={levels} value={effort} disabled={locked} onChange={(level) => onEffortChange(level)} />
        <p className="text-xs text-muted-foreground">{t(`composerControls.efforts.${effort}.description`)}</p>
      </div>
    </div>
  );
}
