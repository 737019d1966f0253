// Asks before a pending closed-beta application is withdrawn. While the withdrawal runs nothing in
// the dialog can be pressed and it cannot be dismissed.
import { useEffect, useId, useRef } from 'react';
import { useTexts } from '../../platform/i18n';
import { Button, DialogCloseButton, DialogSurface } from '../../platform/ui';

export interface WithdrawApplicationDialogProps {
  open: boolean;
  busy: boolean;
  onDismiss: () => void;
  onConfirm: () => void;
}

export function WithdrawApplicationDialog({ open, busy, onDismiss, onConfirm }: WithdrawApplicationDialogProps) {
  const { t } = useTexts('auth');
  const dialog = useRef<HTMLDialogElement>(null);
  const titleId = useId();
  const bodyId = useId();

  // The owner's state decides; the element follows it as a modal.
  useEffect(() => {
    const element = dialog.current;
    if (!element) return;
    if (open && !element.open) element.showModal();
    else if (!open && element.open) element.close();
  }, [open]);

  const dismiss = () => {
    if (!busy) onDismiss();
  };

  return (
    <DialogSurface
      ref={dialog}
      data-slot="withdraw-application-dialog"
      aria-labelledby={titleId}
      aria-describedby={bodyId}
      onDismiss={dismiss}
      isDismissDisabled={busy}
    >
      <h2 id={titleId} className="pr-(--modal-close-clearance) text-base leading-5 font-medium text-foreground">
        {t('beta.withdrawTitle')}
      </h2>
      <DialogCloseButton aria-label={t('beta.cancel')} disabled={busy} onClick={dismiss} />
      <p id={bodyId} className="mt-2 text-muted-foreground">
        {t('beta.withdrawBody')}
      </p>
      <div className="modal-footer">
        <Button type="button" variant="outline" disabled={busy} onClick={dismiss}>
          {t('beta.cancel')}
        </Button>
        <Button type="button" variant="destructive" disabled={busy} aria-busy={busy || undefined} onClick={onConfirm}>
          {busy ? t('beta.busy') : t('beta.withdraw')}
        </Button>
      </div>
    </DialogSurface>
  );
}
