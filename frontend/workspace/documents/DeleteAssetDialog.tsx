// Confirms deleting an asset; a refusal's message, or a generic one, shows inside the dialog.
import { useTexts } from '../../platform/i18n';
import { ConfirmDialog, toast } from '../../platform/ui';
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
  const remove = async (assetId: string) => {
    await deleteProjectAsset(projectId, assetId);
    onDeleted();
    toast.success(t('assets.deleted'));
  };
  return (
    <ConfirmDialog
      open={asset !== null}
      title={t('assets.deleteTitle')}
      description={asset === null ? '' : t('assets.deleteText', { path: asset.path })}
      closeLabel={t('assets.deleteClose')}
      cancelLabel={t('assets.cancel')}
      confirmLabel={t('assets.deleteConfirm')}
      busyLabel={t('assets.deleting')}
      onConfirm={() => (asset === null ? undefined : remove(asset.id))}
      failureText={(failure) => (failure instanceof ProjectAssetError ? failure.message : t('assets.tryAgain'))}
      onClose={onClose}
      data-testid="project-asset-delete-dialog"
    />
  );
}
