// The views of a schedule's actions, loaded when they are first needed: the menu entries, the
// submenus of a session's schedules, the confirmation dialogs and the edit dialog's frame. The
// request that an accepted action runs comes with them (scheduleActionWork.ts).
import { Loader2 } from 'lucide-react';
import { useEffect, useId, useRef, useState } from 'react';
import { useTexts } from '../../platform/i18n';
import { onDemandModule } from '../../platform/routing';
import {
  Alert,
  AlertDescription,
  Button,
  DialogCloseButton,
  DialogSurface,
  DropdownMenuItem,
  DropdownMenuSeparator,
  DropdownMenuSub,
  DropdownMenuSubContent,
  DropdownMenuSubTrigger,
  Input,
  Label,
  useModalDialog,
} from '../../platform/ui';
import { offersResume, scheduleActionDisabledReason, type ScheduleAction, type ScheduleActionTarget } from './scheduleActions';

export { performScheduleAction } from './scheduleActionWork';

const DESTRUCTIVE_ITEM = 'text-destructive focus:text-destructive data-highlighted:text-destructive';

/** The longest schedule name the server takes. */
export const SCHEDULE_TITLE_MAX_LENGTH = 160;

export interface ScheduleActionItemsProps {
  target: ScheduleActionTarget;
  busy: boolean;
  onAction: (target: ScheduleActionTarget, action: ScheduleAction) => void;
}

export function ScheduleActionItems({ target, busy, onAction }: ScheduleActionItemsProps) {
  const { t } = useTexts('panels');
  const item = (action: ScheduleAction, className?: string) => {
    const reason = busy ? 'wait' : action === 'delete' ? null : scheduleActionDisabledReason(action, target.status);
    return (
      <DropdownMenuItem
        className={className}
        disabled={reason !== null}
        title={reason === null ? undefined : t(`schedules.${reason}`)}
        onSelect={() => onAction(target, action)}
        data-testid={`schedule-action-${action}-${target.id}`}
      >
        {t(`schedules.${action}`)}
      </DropdownMenuItem>
    );
  };
  return (
    <>
      {item('rename')}
      {item('edit')}
      {item(offersResume(target.status) ? 'resume' : 'pause')}
      {item('run')}
      <DropdownMenuSeparator />
      {item('delete', DESTRUCTIVE_ITEM)}
    </>
  );
}

export interface ScheduleSidebarItemsProps {
  schedules: readonly ScheduleActionTarget[];
  busy: boolean;
  onAction: (target: ScheduleActionTarget, action: ScheduleAction) => void;
}

export function ScheduleSidebarItems({ schedules, busy, onAction }: ScheduleSidebarItemsProps) {
  const { t } = useTexts('panels');
  if (schedules.length === 0) return null;
  return (
    <>
      <DropdownMenuSeparator data-testid="schedule-submenus-separator" />
      {schedules.map((target) => (
        <DropdownMenuSub key={target.id}>
          <DropdownMenuSubTrigger data-testid={`schedule-submenu-${target.id}`}>
            <span className="min-w-0 truncate">{target.title === '' ? t('schedules.untitled') : target.title}</span>
          </DropdownMenuSubTrigger>
          <DropdownMenuSubContent className="w-48">
            <ScheduleActionItems target={target} busy={busy} onAction={onAction} />
          </DropdownMenuSubContent>
        </DropdownMenuSub>
      ))}
    </>
  );
}

export type ScheduleDialogAction = Exclude<ScheduleAction, 'run' | 'edit'>;

export interface ScheduleActionDialogProps {
  target: ScheduleActionTarget;
  action: ScheduleDialogAction;
  busy: boolean;
  /** The failure of the last try, shown under the body. */
  error: string | null;
  /** Runs the action; a rename passes the trimmed name. */
  onConfirm: (title?: string) => void;
  onClose: () => void;
}

/** The confirmation of one action; it cannot be closed while its action runs. */
export function ScheduleActionDialog({ target, action, busy, error, onConfirm, onClose }: ScheduleActionDialogProps) {
  const { t } = useTexts('panels');
  const dialogRef = useModalDialog(true);
  const inputRef = useRef<HTMLInputElement>(null);
  const cancelRef = useRef<HTMLButtonElement>(null);
  const titleId = useId();
  const bodyId = useId();
  const inputId = useId();
  const errorId = useId();
  const [name, setName] = useState(target.title);

  useEffect(() => {
    const frame = requestAnimationFrame(() => {
      if (action === 'rename') inputRef.current?.focus();
      else if (action === 'delete') cancelRef.current?.focus();
    });
    return () => cancelAnimationFrame(frame);
  }, [action]);

  const trimmed = name.trim();
  const refusal = busy ? t('schedules.wait') : action !== 'rename' ? null : trimmed === '' ? t('schedules.renameEmpty') : trimmed === target.title ? t('schedules.renameUnchanged') : null;
  const close = () => {
    if (!busy) onClose();
  };
  const confirm = () => {
    if (refusal !== null) return;
    onConfirm(action === 'rename' ? trimmed : undefined);
  };
  const shownTitle = target.title === '' ? t('schedules.untitled') : target.title;
  const testId = (part: string) => `schedule-${action}-${part}`;

  return (
    <DialogSurface
      ref={dialogRef}
      role={action === 'delete' ? 'alertdialog' : undefined}
      aria-labelledby={titleId}
      aria-describedby={action === 'rename' ? undefined : bodyId}
      onDismiss={close}
      isDismissDisabled={busy}
      data-testid={testId('dialog')}
    >
      <form
        className="flex flex-col gap-(--modal-space)"
        noValidate
        onSubmit={(event) => {
          event.preventDefault();
          confirm();
        }}
      >
        <h2 id={titleId} className="pr-(--modal-close-clearance) text-base leading-5 font-medium">
          {t(`schedules.${action}Title`)}
        </h2>
        <DialogCloseButton type="button" aria-label={t('schedules.close')} disabled={busy} onClick={close} />
        {action === 'rename' ? (
          <div className="flex flex-col gap-2">
            <Label htmlFor={inputId}>{t('schedules.renameField')}</Label>
            <Input
              ref={inputRef}
              id={inputId}
              required
              maxLength={SCHEDULE_TITLE_MAX_LENGTH}
              value={name}
              aria-invalid={error !== null || undefined}
              aria-describedby={error !== null ? errorId : undefined}
              onChange={(event) => setName(event.target.value)}
              data-testid={testId('input')}
            />
          </div>
        ) : (
          <p id={bodyId} className="break-words text-muted-foreground">
            <span className="font-medium text-foreground">{shownTitle}</span> {t(`schedules.${action}Body`)}
          </p>
        )}
        {error !== null && (
          <Alert variant="destructive" id={errorId} data-testid={testId('error')}>
            <AlertDescription>{error}</AlertDescription>
          </Alert>
        )}
        <div className="flex justify-end gap-(--modal-action-gap)">
          <Button ref={cancelRef} type="button" variant="outline" disabled={busy} onClick={close} data-testid={testId('cancel')}>
            {t('schedules.cancel')}
          </Button>
          <Button
            type="submit"
            variant={action === 'delete' ? 'destructive' : 'default'}
            disabled={refusal !== null}
            aria-busy={busy || undefined}
            title={refusal ?? undefined}
            data-testid={testId('confirm')}
          >
            {busy && <Loader2 className="animate-spin" aria-hidden="true" />}
            {busy ? t(`schedules.${action}Busy`) : t(`schedules.${action}Confirm`)}
          </Button>
        </div>
      </form>
    </DialogSurface>
  );
}

export interface ScheduleEditDialogProps {
  target: ScheduleActionTarget;
  onClose: () => void;
}

const editor = onDemandModule(() => import('./EditScheduledDialog'));

/** The editor in a dialog of its own, loaded when first opened; until then a dialog says so. */
export const ScheduleEditDialog = editor.view(
  (module) => module.EditScheduledDialog,
  (props: ScheduleEditDialogProps) => <EditLoadingDialog onClose={props.onClose} />,
);

function EditLoadingDialog({ onClose }: { onClose: () => void }) {
  const { t } = useTexts('panels');
  const dialogRef = useModalDialog(true);
  const titleId = useId();
  return (
    <DialogSurface ref={dialogRef} aria-labelledby={titleId} aria-busy="true" onDismiss={onClose} data-testid="schedule-edit-loading">
      <h2 id={titleId} className="pr-(--modal-close-clearance) text-base leading-5 font-medium">
        {t('schedules.editTitle')}
      </h2>
      <DialogCloseButton type="button" aria-label={t('schedules.close')} onClick={onClose} />
      <p role="status" className="mt-(--modal-space) flex items-center gap-2 text-muted-foreground">
        <Loader2 className="size-4 animate-spin" aria-hidden="true" />
        {t('schedules.editLoading')}
      </p>
    </DialogSurface>
  );
}
