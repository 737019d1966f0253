// The active memories of one endpoint (a project's shared memory or the user's personal memory):
// each row with its kind, where it came from and its version, corrected in place or forgotten after
// a confirmation. One operation at a time; a change made elsewhere meanwhile is refused and said.
import { useId } from 'react';
import { useTexts } from '../../platform/i18n';
import { Alert, Badge, Button, ConfirmDialog, Label, Textarea } from '../../platform/ui';
import type { MemoryManagerListProps } from './memoryManagerListProps';
import { canActOn, isCorrection, type MemoryManagerState } from './memoryManagerState';
import { memoryKindLabel, memorySource, type ProjectMemory } from './memoryRecords';
import { useMemoryManager } from './useMemoryManager';

export const MAX_MEMORY_LENGTH = 12000;

type Manager = ReturnType<typeof useMemoryManager>;

function MemoryKind({ kind }: { kind: string }) {
  const { t } = useTexts('settings');
  const label = memoryKindLabel(kind);
  return <Badge>{'key' in label ? t(`memoryManager.kinds.${label.key}`) : label.text}</Badge>;
}

function MemoryRow({ memory, manager, canManage }: { memory: ProjectMemory; manager: Manager; canManage: boolean }) {
  const { t } = useTexts('settings');
  const editorId = useId();
  const { state } = manager;
  const editing = state.editor?.memoryId === memory.id ? state.editor : null;
  const busy = state.running?.memoryId === memory.id ? state.running.kind : null;
  const actionable = canActOn(state, memory);
  const waitTitle = state.running === null ? undefined : t('memoryManager.waitUpdate');
  const canSave = editing !== null && isCorrection(editing.draft, memory);
  return (
    <li data-testid="memory-row" data-memory-id={memory.id} className="flex flex-col gap-2 py-3">
      <div className="flex flex-wrap items-center gap-2 text-xs text-muted-foreground">
        <MemoryKind kind={memory.kind} />
        <span>{t(`memoryManager.sources.${memorySource(memory)}`)}</span>
        <span>{t('memoryManager.version', { version: memory.version })}</span>
      </div>
      {editing === null ? (
        <p className="text-sm break-words whitespace-pre-wrap">{memory.content}</p>
      ) : (
        <form
          className="flex flex-col gap-2"
          onSubmit={(event) => {
            event.preventDefault();
            manager.saveCorrection(memory);
          }}
        >
          <Label htmlFor={editorId}>{t('memoryManager.editLabel')}</Label>
          <Textarea id={editorId} rows={3} maxLength={MAX_MEMORY_LENGTH} value={editing.draft} onChange={(event) => manager.setDraft(event.target.value)} />
          <div className="flex justify-end gap-2">
            <Button type="button" variant="outline" size="sm" disabled={busy !== null} onClick={manager.cancelEdit}>
              {t('memoryManager.cancel')}
            </Button>
            <Button
              type="submit"
              size="sm"
              disabled={!canSave || !actionable}
              title={busy === 'correct' ? t('memoryManager.savingMemory') : canSave ? waitTitle : t('memoryManager.enterDifferent')}
            >
              {busy === 'correct' ? t('memoryManager.saving') : t('memoryManager.save')}
            </Button>
          </div>
        </form>
      )}
      {canManage && editing === null ? (
        <div className="flex gap-2">
          <Button type="button" variant="outline" size="sm" disabled={!actionable} title={waitTitle} onClick={() => manager.edit(memory)}>
            {t('memoryManager.edit')}
          </Button>
          <Button type="button" variant="outline" size="sm" disabled={!actionable} title={waitTitle} onClick={() => manager.askForget(memory)}>
            {busy === 'forget' ? t('memoryManager.forgetting') : t('memoryManager.forget')}
          </Button>
        </div>
      ) : null}
    </li>
  );
}

function ForgetMemoryDialog({ id, manager, errorText }: { id: string; manager: Manager; errorText: string | null }) {
  const { t } = useTexts('settings');
  const { forgetting, running } = manager.state;
  return (
    <ConfirmDialog
      open={forgetting !== null}
      id={`${id}-forget-dialog`}
      title={t('memoryManager.forgetTitle')}
      description={t('memoryManager.forgetDescription')}
      cancelLabel={t('memoryManager.cancel')}
      confirmLabel={t('memoryManager.forgetConfirm')}
      busyLabel={t('memoryManager.forgetting')}
      busyTitle={t('memoryManager.forgettingMemory')}
      busy={running?.kind === 'forget'}
      error={errorText}
      confirmDisabled={forgetting === null || !canActOn(manager.state, forgetting)}
      onConfirm={() => {
        manager.confirmForget();
        return undefined;
      }}
      onClose={manager.closeForget}
    >
      {forgetting === null ? null : (
        <blockquote className="rounded-md border border-border bg-muted/40 p-3 text-sm break-words whitespace-pre-wrap">{forgetting.content}</blockquote>
      )}
    </ConfirmDialog>
  );
}

function useErrorText(state: MemoryManagerState): string | null {
  const { t } = useTexts('settings');
  return state.error === null ? null : t(`memoryManager.${state.error}`);
}

function MemoryList({ endpoint, id, emptyMessage, canManage = true }: MemoryManagerListProps) {
  const { t } = useTexts('settings');
  const manager = useMemoryManager(endpoint, canManage);
  const { state } = manager;
  const errorText = useErrorText(state);
  const loading = state.list === null && state.error === null;
  return (
    <div id={id} data-slot="memory-manager-list" aria-busy={loading} className="flex flex-col gap-2">
      {errorText === null ? null : (
        <Alert variant="destructive" className="flex flex-wrap items-center justify-between gap-2">
          <span>{errorText}</span>
          <Button id={`${id}-retry`} type="button" variant="outline" size="sm" onClick={manager.reload}>
            {t('memoryManager.retry')}
          </Button>
        </Alert>
      )}
      {loading ? <p className="text-sm text-muted-foreground">{t('memoryManager.loading')}</p> : null}
      {state.list?.length === 0 ? <p className="text-sm text-muted-foreground">{emptyMessage}</p> : null}
      {state.list !== null && state.list.length > 0 ? (
        <ul aria-label={t('memoryManager.label')} className="flex flex-col divide-y divide-border">
          {state.list.map((memory) => (
            <MemoryRow key={memory.id} memory={memory} manager={manager} canManage={canManage} />
          ))}
        </ul>
      ) : null}
      <ForgetMemoryDialog id={id} manager={manager} errorText={state.error === 'forgetFailed' || state.error === 'changed' ? errorText : null} />
    </div>
  );
}

export function MemoryManagerList(props: MemoryManagerListProps) {
  // A list belongs to its endpoint: another endpoint starts afresh, and the running work is aborted.
  return <MemoryList key={props.endpoint} {...props} />;
}
