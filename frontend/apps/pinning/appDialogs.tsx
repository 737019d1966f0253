// Renaming an App and deleting it: the two dialogs of the App actions menu, loaded when one first
// opens. While the work runs neither can be dismissed; a failure stays in the dialog.
import { useEffect, useId, useRef, useState } from 'react';
import { SessionDeleteConfirm, useDialogWork } from '../../chat';
import { useTexts } from '../../platform/i18n';
import { Alert, AlertDescription, Button, DialogCloseButton, DialogSurface, Input, Label, useModalDialog } from '../../platform/ui';
import type { AppSummary } from '../catalog/appsClient';

export const APP_NAME_MAX_LENGTH = 120;

const DELETE_APP_TEXTS = {
  heading: 'Delete app?',
  description: ' will be permanently deleted, including its draft and published versions. This action cannot be undone.',
  confirm: 'Delete app',
  deleting: 'Deleting…',
  cancel: 'Cancel',
  failed: 'The app could not be deleted.',
} as const;

export interface RenameAppDialogProps {
  app: Pick<AppSummary, 'id' | 'name'> | null;
  onClose: () => void;
  onRename: (appId: string, name: string) => Promise<unknown>;
}

export function RenameAppDialog({ app, onClose, onRename }: RenameAppDialogProps) {
  const { t } = useTexts('common');
  const dialogRef = useModalDialog(app !== null);
  const inputRef = useRef<HTMLInputElement>(null);
  const titleId = useId();
  const inputId = useId();
  const appId = app?.id ?? null;
  const work = useDialogWork(appId);
  const [value, setValue] = useState(app?.name ?? '');
  const [shownId, setShownId] = useState(appId);
  if (shownId !== appId) {
    setShownId(appId);
    setValue(app?.name ?? '');
  }
  useEffect(() => {
    if (appId === null) return;
    const frame = requestAnimationFrame(() => {
      inputRef.current?.focus();
      inputRef.current?.select();
    });
    return () => cancelAnimationFrame(frame);
  }, [appId]);

  const trimmed = value.trim();
  const unchanged = app !== null && trimmed === app.name;
  const close = () => {
    if (!work.busy) onClose();
  };
  const save = async () => {
    if (app === null || work.busy || unchanged) return;
    if (trimmed === '') {
      work.setError(t('renameApp.empty'));
      return;
    }
    if (await work.run(() => onRename(app.id, trimmed), t('renameApp.failed'))) onClose();
  };
  const submitTitle = work.busy ? t('renameApp.savingTitle') : unchanged ? t('renameApp.unchangedTitle') : undefined;

  return (
    <DialogSurface ref={dialogRef} aria-labelledby={titleId} onDismiss={close} isDismissDisabled={work.busy} data-testid="app-rename-dialog">
      {app && (
        <form
          className="flex flex-col gap-(--modal-space)"
          data-testid="app-rename-form"
          noValidate
          onSubmit={(event) => {
            event.preventDefault();
            void save();
          }}
        >
          <h2 id={titleId} data-testid="app-rename-title" className="pr-(--modal-close-clearance) text-base leading-5 font-medium">
            {t('renameApp.title')}
          </h2>
          <DialogCloseButton type="button" aria-label={t('renameApp.close')} disabled={work.busy} onClick={close} data-testid="app-rename-close-button" />
          <div className="flex flex-col gap-2">
            <Label htmlFor={inputId}>{t('renameApp.field')}</Label>
            <Input
              ref={inputRef}
              id={inputId}
              maxLength={APP_NAME_MAX_LENGTH}
              value={value}
              aria-invalid={work.error !== null}
              onChange={(event) => setValue(event.target.value)}
              data-testid="app-rename-input"
            />
          </div>
          {work.error !== null && (
            <Alert variant="destructive" data-testid="app-rename-error">
              <AlertDescription>{work.error}</AlertDescription>
            </Alert>
          )}
          <div className="flex justify-end gap-(--modal-action-gap)">
            <Button type="button" variant="outline" disabled={work.busy} onClick={close} data-testid="app-rename-cancel-button">
              {t('renameApp.cancel')}
            </Button>
            <Button type="submit" disabled={work.busy || unchanged} title={submitTitle} data-testid="app-rename-submit-button">
              {work.busy ? t('renameApp.saving') : t('renameApp.submit')}
            </Button>
          </div>
        </form>
      )}
    </DialogSurface>
  );
}

export interface DeleteAppDialogProps {
  app: Pick<AppSummary, 'id' | 'name'> | null;
  onClose: () => void;
  onDelete: (appId: string) => Promise<unknown>;
}

export function DeleteAppDialog({ app, onClose, onDelete }: DeleteAppDialogProps) {
  return (
    <SessionDeleteConfirm
      subject={app?.id ?? null}
      heading={DELETE_APP_TEXTS.heading}
      description={
        <>
          <strong className="font-medium text-foreground">{app?.name}</strong>
          {DELETE_APP_TEXTS.description}
        </>
      }
      confirmLabel={DELETE_APP_TEXTS.confirm}
      deletingLabel={DELETE_APP_TEXTS.deleting}
      cancelLabel={DELETE_APP_TEXTS.cancel}
      failedText={DELETE_APP_TEXTS.failed}
      testIds={{ dialog: 'app-delete-dialog', cancel: 'app-delete-cancel', confirm: 'app-delete-confirm' }}
      onClose={onClose}
      onDelete={() => (app ? onDelete(app.id) : Promise.resolve())}
      returnsFocus
    />
  );
}
