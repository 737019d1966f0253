// The toast that tells a clone failed, with "Retry" where the failure allows another try.
import { fixedTexts } from '../../platform/i18n';
import { toast } from '../../platform/ui';
import type { CloneStatus } from './cloneStatus';

export function showCloneFailureToast(projectId: string, name: string, status: CloneStatus, retryClone: (projectId: string) => Promise<void>): void {
  const t = fixedTexts('projects');
  const action =
    status.error?.retryable === false
      ? undefined
      : {
          label: t('cloneFill.retry'),
          onClick: () => {
            retryClone(projectId).catch(() => toast.error(t('cloneFill.failed')));
          },
        };
  toast.error(t('cloneFill.failedToast', { name }), status.error?.message ?? t('cloneFill.failed'), action);
}
