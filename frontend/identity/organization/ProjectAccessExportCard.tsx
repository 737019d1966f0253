// The organization's project access export for administrators: one button that downloads
// "project-access.csv"; any failure is an error toast.
import { useTexts } from '../../platform/i18n';
import { Button, toast, useBusyAction } from '../../platform/ui';
import { SettingsCard } from '../settings/SettingsCard';
import { downloadProjectAccessExport } from './projectAccessExport';

export function ProjectAccessExportCard() {
  const { t } = useTexts('members');
  const download = useBusyAction(async () => {
    try {
      await downloadProjectAccessExport();
    } catch {
      toast.error(t('accessExport.failed'));
    }
  });
  return (
    <SettingsCard title={t('accessExport.title')} description={t('accessExport.description')}>
      <Button type="button" variant="secondary" disabled={download.busy} onClick={download.run}>
        {download.busy ? t('accessExport.downloading') : t('accessExport.button')}
      </Button>
    </SettingsCard>
  );
}
