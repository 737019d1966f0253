// The Models settings page, "/settings/models": the organization's default model and the models
// each provider offers. Admins and owners switch models on and off and choose the default (which
// stays enabled); others see what is available.
import { Cpu } from 'lucide-react';
import { useId } from 'react';
import { useTexts } from '../../platform/i18n';
import {
  Alert,
  AlertDescription,
  AlertTitle,
  Label,
  Select,
  SelectContent,
  SelectItem,
  SelectTrigger,
  SelectValue,
  Switch,
  mergeClassNames,
} from '../../platform/ui';
import {
  defaultModelOptions,
  enabledWithDefault,
  enabledWithSwitch,
  providerCards,
  providerStatusTone,
  type ModelProvider,
  type ModelSetting,
  type ModelSettings,
} from './modelSettings';
import { SettingsCard } from './SettingsCard';
import { SettingsPageHeading } from './SettingsPageHeading';
import { SettingsShell } from './SettingsShell';
import { useModelSettings } from './useModelSettings';

type ModelSettingsWorkflow = ReturnType<typeof useModelSettings>;

const STATUS_DOT = { success: 'bg-success', destructive: 'bg-destructive', warning: 'bg-warning' } as const;

function useProviderStatusText() {
  const { t } = useTexts('settings');
  return (status: string) => {
    switch (status) {
      case 'connected':
        return t('models.providerStatus.connected');
      case 'not_configured':
        return t('models.providerStatus.notConfigured');
      case 'unavailable':
        return t('models.providerStatus.unavailable');
      default:
        return status;
    }
  };
}

export function ModelSettingsPanel({ settings, workflow, defaultTitle }: { settings: ModelSettings; workflow: ModelSettingsWorkflow; defaultTitle: string }) {
  const { t } = useTexts('settings');
  const selectId = useId();
  const { working, saving } = workflow;
  const chooseDefault = (modelId: string) => {
    if (modelId === working.defaultModelId || saving) return;
    void workflow.apply({ enabled: enabledWithDefault(working.enabled, modelId), defaultModelId: modelId }, defaultTitle);
  };
  const shownDefault = settings.models.find((model) => model.id === settings.defaultModelId);
  return (
    <SettingsCard title={t('models.organizationDefault')} description={t('models.defaultDescription')}>
      {settings.canManage ? (
        <div className="flex flex-col gap-1.5">
          <Label htmlFor={selectId}>{t('models.defaultModel')}</Label>
          <Select value={working.defaultModelId === '' ? undefined : working.defaultModelId} onValueChange={chooseDefault} disabled={saving}>
            <SelectTrigger id={selectId} className="w-full sm:w-72">
              <SelectValue placeholder={t('models.selectDefault')} />
            </SelectTrigger>
            <SelectContent>
              {defaultModelOptions(settings, working.enabled).map((model) => (
                <SelectItem key={model.id} value={model.id}>
                  {model.label}
                </SelectItem>
              ))}
            </SelectContent>
          </Select>
        </div>
      ) : (
        <dl className="flex flex-col gap-1 text-sm">
          <dt className="text-muted-foreground">{t('models.defaultModel')}</dt>
          <dd className="font-medium">{shownDefault?.label ?? t('models.noModel')}</dd>
        </dl>
      )}
    </SettingsCard>
  );
}

function ModelRow({ model, canManage, workflow, availabilityTitle }: { model: ModelSetting; canManage: boolean; workflow: ModelSettingsWorkflow; availabilityTitle: string }) {
  const { t } = useTexts('settings');
  const lockedId = useId();
  const { working, saving } = workflow;
  const isDefault = model.id === working.defaultModelId;
  const flip = (on: boolean) => {
    if (saving) return;
    void workflow.apply({ enabled: enabledWithSwitch(working.enabled, model.id, on), defaultModelId: working.defaultModelId }, availabilityTitle);
  };
  return (
    <li className="flex items-center justify-between gap-4 py-2">
      <div className="flex min-w-0 flex-col">
        <span className="font-medium break-words">{model.label}</span>
        <span className="text-sm text-muted-foreground">{isDefault ? t('models.organizationDefault') : model.providerLabel}</span>
        {canManage && model.configurable && isDefault ? (
          <span id={lockedId} className="text-xs text-muted-foreground">
            {t('models.defaultLocked')}
          </span>
        ) : null}
      </div>
      {canManage && model.configurable ? (
        <div className="flex shrink-0 items-center gap-2">
          <span aria-hidden="true" className="text-sm text-muted-foreground">
            {t('models.enabled')}
          </span>
          <Switch
            aria-label={t('models.enableLabel', { model: model.label })}
            aria-describedby={isDefault ? lockedId : undefined}
            checked={working.enabled.includes(model.id)}
            disabled={saving || isDefault}
            onCheckedChange={flip}
          />
        </div>
      ) : (
        <span className="shrink-0 text-sm text-muted-foreground">{model.enabled ? t('models.available') : t('models.unavailableModel')}</span>
      )}
    </li>
  );
}

function ProviderCard({ provider, models, settings, workflow }: { provider: ModelProvider; models: ModelSetting[]; settings: ModelSettings; workflow: ModelSettingsWorkflow }) {
  const { t } = useTexts('settings');
  const statusText = useProviderStatusText();
  return (
    <SettingsCard
      title={provider.label}
      description={
        <span className="flex items-center gap-2">
          <span aria-hidden="true" className={mergeClassNames('size-2 shrink-0 rounded-full', STATUS_DOT[providerStatusTone(provider.status)])} />
          {statusText(provider.status)}
        </span>
      }
    >
      <ul className="flex flex-col divide-y divide-border">
        {models.map((model) => (
          <ModelRow key={model.id} model={model} canManage={settings.canManage} workflow={workflow} availabilityTitle={t('models.toast.availabilityUpdated')} />
        ))}
      </ul>
    </SettingsCard>
  );
}

export function ModelSettingsPage() {
  const { t } = useTexts('settings');
  const workflow = useModelSettings({ applied: t('models.toast.applied'), notUpdated: t('models.toast.notUpdated'), updateFailed: t('models.toast.updateFailed') });
  const { settings, loadFailed } = workflow;
  return (
    <SettingsShell current="models">
      <SettingsPageHeading
        icon={Cpu}
        title={t('models.title')}
        description={t('models.description')}
      />
      <div aria-live="polite" className="flex flex-col gap-4">
        {loadFailed ? (
          <Alert variant="destructive">
            <AlertTitle>{t('models.unavailable')}</AlertTitle>
            <AlertDescription>{t('models.loadFailed')}</AlertDescription>
          </Alert>
        ) : null}
        {settings === null && !loadFailed ? (
          <SettingsCard title={t('models.title')}>
            <p className="text-sm text-muted-foreground">{t('models.loading')}</p>
          </SettingsCard>
        ) : null}
        {settings === null ? null : (
          <>
            <ModelSettingsPanel settings={settings} workflow={workflow} defaultTitle={t('models.toast.defaultUpdated')} />
            {providerCards(settings).map(({ provider, models }) => (
              <ProviderCard key={provider.provider} provider={provider} models={models} settings={settings} workflow={workflow} />
            ))}
          </>
        )}
      </div>
    </SettingsShell>
  );
}
