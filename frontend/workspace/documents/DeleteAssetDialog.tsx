// Confirms deleting an asset. "Cancel" has the focus when it opens; while the deletion runs nothing
// dismisses the dialog and a second confirm is ignored; a failure stays inside the dialog.
import { Loader2 } from 'lucide-react';
import { useEffect, useId, useRef, useState } from 'react';
import { Alert, AlertDescription, Button, DialogSurface, ModalCloseButton, toast, useModalDialog, useTexts } from '../../platform';
import { ProjectAssetError } from './ProjectAssetError';
import { deleteProjectAsset, type ProjectAsset } from './projectAssetsClient';

export interface DeleteAssetDialogProps {
  projectId: string;
  /** The asset to delete; null keeps the dialog closed. */
  asset: ProjectAsset | null;
  onClose: () => void;
  onDeleted: () => void;
}

export function DeleteAssetDialog({ projectId, asset, onClose, onDeleted }: DeleteAssetDialogProps) {
  const { t } = useTexts('panels');
  const dialogRef = useModalDialog(asset !== null);
  const cancelRef = useRef<HTMLButtonElement>(null);
  const titleId = useId();
  const descriptionId = useId();
  const [deleting, setDeleting] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const running = useRef(false);

  const [shownAsset, setShownAsset] = useState(asset);
  if (shownAsset !== asset) {
    setShownAsset(asset);
    setError(null);
  }
  const assetId = asset?.id ?? null;
  useEffect(() => {
    if (assetId !== null) cancelRef.current?.focus();
  }, [assetId]);

  const close = () => {
    if (!running.current) onClose();
  };
  const confirm = async () => {
    if (running.current || asset === null) return;
    running.current = true;
    setDeleting(true);
    setError(null);
    try {
      await deleteProjectAsset(projectId, asset.id);
      running.current = false;
      setDeleting(false);
      onDeleted();
      toast.success(t('assets.deleted'));
      onClose();
    } catch (failure) {
      running.current = false;
      setDeleting(false);
      setError(failure instanceof ProjectAssetError ? failure.message : t('assets.tryAgain'));
    }
  };

  return (
    <DialogSurface
      ref={dialogRef}
      role="alertdialog"
      aria-labelledby={titleId}
      aria-describedby={descriptionId}
      onDismiss={close}
      isDismissDisabled={deleting}
      data-testid="project-asset-delete-dialog"
    >
      {asset && (
        <div className="flex flex-col gap-(--modal-space)">
          <div className="flex items-start justify-between gap-2">
            <h2 id={titleId} className="text-base leading-5 font-medium">
              {t('assets.deleteTitle')}
            </h2>
            <ModalCloseButton aria-label={t('assets.deleteClose')} disabled={deleting} onClick={close} />
          </div>
          <p id={descriptionId} className="break-words text-muted-foreground">
            {t('assets.deleteText', { path: asset.path })}
          </p>
          {error !== null && (
            <Alert variant="destructive">
              <AlertDescription>{error}</AlertDescription>
            </Alert>
          )}
          <div className="flex justify-end gap-(--modal-action-gap)">
            <Button ref={cancelRef} type="button" variant="outline" disabled={deleting} onClick={close}>
              {t('assets.cancel')}
            </Button>
            <Button type="button" variant="destructive" disabled={deleting} onClick={() => void confirm()}>
              {deleting && <Loader2 className="animate-spin" aria-hidden="true" />}
              {deleting ? t('assets.deleting') : t('assets.deleteConfirm')}
            </Button>
          </div>
        </div>
      )}
    </DialogSurface>
  );
}
