// The snapshot renderer "app": the executable App view with the detail and render context of the
// request's props. A declarative App, which is no longer run, gets an alert instead.
import { useTexts } from '../../platform/i18n';
import { fieldsOf, isText, type RecordFields } from '../../platform/records';
import { ExecutableAppSnapshotView } from './appSurfaceStandIns';

export function AppSnapshot({ props }: { props: RecordFields }) {
  const { t } = useTexts('panels');
  const detail = fieldsOf(props.detail);
  if (detail.runtime !== 'executable') {
    return (
      <p role="alert" className="p-6 text-sm text-muted-foreground">
        {t('snapshots.declarativeAppUnsupported')}
      </p>
    );
  }
  return <ExecutableAppSnapshotView detail={detail} context={isText(props.context) ? props.context : undefined} />;
}
