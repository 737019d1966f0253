// The Personalization settings page, "/settings/personalization": the user's instructions for the
// agent, the default reasoning effort, learning from chats and the personal memories. Writes run one
// at a time; a failed one keeps what the user typed.
import { Sparkles } from 'lucide-react';
import { useId } from 'react';
import { useTexts } from '../../platform/i18n';
import { Alert, Button, Label, Switch, Textarea } from '../../platform/ui';
import { DefaultEffortSelect } from './DefaultEffortSelect';
import { DEFAULT_EFFORT_TEXTS } from './defaultEffortTexts';
import { useIdentityParts } from './identityParts';
import { MAX_INSTRUCTIONS_LENGTH, personalMemoriesUrl } from './personalizationClient';
import { SettingsCard } from './SettingsCard';
import { SettingsPageHeading } from './SettingsPageHeading';
import { SettingsShell } from './SettingsShell';
import { usePersonalizationSettings } from './usePersonalizationSettings';

const MAX_MEMORY_LENGTH = 12000;

export function PersonalizationSettingsPage() {
  const { t } = useTexts('settings');
  const { MemoryList } = useIdentityParts();
  const page = usePersonalizationSettings();
  const { state } = page;
  const instructionsId = useId();
  const learnId = useId();
  const memoryId = useId();
  const loaded = state.settings !== null;
  const settingsTitle = state.saving ? t('personalization.savingPreferences') : loaded ? undefined : t('personalization.waitLoad');
  const memoryEmpty = state.memoryDraft.trim() === '';
  const memoryTitle = state.saving ? t('personalization.memory.savingMemory') : memoryEmpty ? t('personalization.memory.writeFirst') : undefined;
  const statusText = state.saving ? t('personalization.saving') : state.status === null ? '' : t(`personalization.${state.status}`);
  const errorText = state.saveError !== null ? t(`personalization.${state.saveError}`) : state.loadFailed ? t('personalization.loadFailedRetry') : null;

  return (
    <SettingsShell current="personalization">
      <SettingsPageHeading
        icon={Sparkles}
        title={t('personalization.title')}
        description={t('personalization.description')}
      />
      {/* Present while empty, so that assistive technology announces the next status. */}
      <output className="text-sm text-muted-foreground empty:sr-only">{statusText}</output>
      {errorText === null ? null : (
        <Alert variant="destructive" className="flex flex-wrap items-center justify-between gap-2">
          <span>{errorText}</span>
          <Button variant="outline" size="sm" disabled={state.saving} title={state.saving ? t('personalization.waitSaving') : undefined} onClick={page.reload}>
            {t('personalization.reload')}
          </Button>
        </Alert>
      )}
      <SettingsCard title={t('personalization.instructions.title')} description={t('personalization.instructions.description')} contentClassName="flex flex-col gap-3">
        <div className="flex flex-col gap-1.5">
          <Label htmlFor={instructionsId}>{t('personalization.instructions.label')}</Label>
          <Textarea
            id={instructionsId}
            rows={6}
            maxLength={MAX_INSTRUCTIONS_LENGTH}
            value={state.instructionsDraft}
            disabled={!loaded || state.saving}
            onChange={(event) => page.setInstructionsDraft(event.target.value)}
          />
        </div>
        <div>
          <Button disabled={!loaded || state.saving} title={settingsTitle} onClick={page.saveInstructions}>
            {t('personalization.instructions.save')}
          </Button>
        </div>
      </SettingsCard>
      <SettingsCard title={DEFAULT_EFFORT_TEXTS.cardTitle} description={DEFAULT_EFFORT_TEXTS.cardDescription}>
        <DefaultEffortSelect />
      </SettingsCard>
      <SettingsCard title={t('personalization.learn.title')} description={t('personalization.learn.description')} contentClassName="flex flex-col gap-2">
        <div className="flex items-center justify-between gap-4">
          <Label htmlFor={learnId}>{t('personalization.learn.toggle')}</Label>
          <Switch
            id={learnId}
            checked={state.settings?.automaticMemory ?? false}
            disabled={!loaded || state.saving}
            title={settingsTitle}
            onCheckedChange={page.setLearning}
          />
        </div>
        <p className="text-sm text-muted-foreground">{t('personalization.learn.note')}</p>
      </SettingsCard>
      <SettingsCard title={t('personalization.memory.title')} description={t('personalization.memory.description')} contentClassName="flex flex-col gap-4">
        <form
          className="flex flex-col gap-2"
          onSubmit={(event) => {
            event.preventDefault();
            page.saveMemory();
          }}
        >
          <Label htmlFor={memoryId}>{t('personalization.memory.addLabel')}</Label>
          <Textarea
            id={memoryId}
            rows={3}
            maxLength={MAX_MEMORY_LENGTH}
            value={state.memoryDraft}
            disabled={state.saving}
            onChange={(event) => page.setMemoryDraft(event.target.value)}
          />
          <div>
            <Button type="submit" disabled={state.saving || memoryEmpty} title={memoryTitle}>
              {t('personalization.memory.save')}
            </Button>
          </div>
        </form>
        <MemoryList
          key={state.memoryListMount}
          endpoint={personalMemoriesUrl()}
          id="personal-memory-list"
          emptyMessage={t('personalization.memory.empty')}
        />
      </SettingsCard>
    </SettingsShell>
  );
}
