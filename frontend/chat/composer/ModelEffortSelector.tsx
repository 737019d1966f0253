// The toolbar's model and effort control: a small button on the start route naming the model and
// its effort; the menu behind it (the catalog's models and the effort slider) loads on demand. The
// page holds the values and stores the choices.
import { ChevronDown } from 'lucide-react';
import { useTexts } from '../../platform/i18n';
import { Button, Popover, PopoverContent, PopoverTrigger, mergeClassNames } from '../../platform/ui';
import { effortForProvider, effortLevelsForProvider } from './effort';
import { ModelEffortMenuOnDemand } from './composerPartsOnDemand';
import { ModelProviderIcon } from './ModelProviderIcon';
import type { AgentModelCatalogState } from './useAgentModels';

export interface ModelEffortSelectorProps {
  catalog: AgentModelCatalogState;
  value: string | null;
  effort: string;
  locked: boolean;
  onChange: (modelId: string) => void;
  onEffortChange: (level: string) => void;
}

export function ModelEffortSelector({ catalog, value, effort, locked, onChange, onEffortChange }: ModelEffortSelectorProps) {
  const { t } = useTexts('chat');
  if (catalog === 'error') {
    return (
      <p role="alert" data-testid="model-effort-error" className="px-2 text-xs text-destructive">
        {t('composerControls.modelError')}
      </p>
    );
  }
  if (catalog === null || value === null) {
    return (
      <Button type="button" variant="ghost" size="sm" disabled className="rounded-full px-2 text-xs">
        {t('composerControls.modelLoading')}
      </Button>
    );
  }
  const model = catalog.models.find((entry) => entry.id === value);
  const levels = effortLevelsForProvider(model?.provider);
  const shown = effortForProvider(effort, model?.provider);
  const effortLabel = t(`composerControls.efforts.${shown}.label`);
  const name = `${t('composerControls.modelControl')}, ${model?.label ?? t('composerControls.modelNone')}, ${effortLabel}`;
  return (
    <div className="flex min-w-0 flex-col items-end">
      <Popover>
        <PopoverTrigger asChild>
          <Button
            type="button"
            variant="ghost"
            size="sm"
            disabled={locked}
            data-testid="model-effort-selector"
            aria-label={name}
            title={locked ? t('composerControls.modelLocked') : t('composerControls.modelControl')}
            className="min-w-0 gap-1 rounded-full px-2 text-xs"
          >
            <ModelProviderIcon provider={model?.provider} />
            <span className="truncate">{model?.label ?? t('composerControls.modelChoose')}</span>
            <span className="shrink-0 text-muted-foreground">{effortLabel}</span>
            <ChevronDown aria-hidden="true" className="size-3.5 shrink-0 opacity-70" />
          </Button>
        </PopoverTrigger>
        <PopoverContent side="top" align="end" aria-label={t('composerControls.modelControl')} className="w-80 p-0">
          <ModelEffortMenuOnDemand
            models={catalog.models}
            value={value}
            levels={levels}
            effort={shown}
            locked={locked}
            onChange={onChange}
            onEffortChange={onEffortChange}
          />
        </PopoverContent>
      </Popover>
      {model === undefined ? (
        <p role="alert" className={mergeClassNames('px-2 text-xs text-destructive')}>
          {t('composerControls.modelRemoved')}
        </p>
      ) : null}
    </div>
  );
}
