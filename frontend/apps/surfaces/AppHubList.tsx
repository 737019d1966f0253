// The Apps' tab of the project overview: a card per App with its description, status and menu,
// which opens the App in the project's workspace; the failure with its retry.
import { Boxes } from 'lucide-react';
import { Link } from 'react-router';
import { Alert, AlertDescription, Badge, Button, mergeClassNames, useTexts } from '../../platform';
import { HUB_CARD_CLASSES, HUB_CARD_LINK_CLASSES, HUB_GRID_CLASSES, HubEmptyState } from '../../workspace';
import type { SurfaceHubListProps } from '../../workspace/contracts';
import type { AppSummary } from '../catalog/appsClient';
import { projectAppSurfacePath } from '../links/appSurfaceLinks';
import { AppActionsMenuOnDemand } from '../pinning/appActionsMenuOnDemand';

const capitalised = (text: string) => (text === '' ? text : `${text.charAt(0).toUpperCase()}${text.slice(1)}`);

export function AppHubList({ projectId, items: apps, failed, reload, update, create }: SurfaceHubListProps<AppSummary>) {
  const { t } = useTexts('panels');
  if (failed) {
    return (
      <Alert variant="destructive" className="flex items-center justify-between gap-3">
        <AlertDescription>{t('hub.apps.unavailable')}</AlertDescription>
        <Button type="button" variant="outline" size="sm" onClick={() => void reload()}>
          {t('hub.retry')}
        </Button>
      </Alert>
    );
  }
  if (apps.length === 0) {
    return <HubEmptyState title={t('hub.apps.emptyTitle')} description={t('hub.apps.emptyDescription')} createLabel={t('hub.apps.create')} create={create} />;
  }
  // A renamed App shows its new name at once, before the Apps are read again.
  const renamed = (app: AppSummary) => {
    update((items) => items.map((entry) => (entry.id === app.id ? { ...entry, ...app } : entry)));
    void reload();
  };
  return (
    <div className={HUB_GRID_CLASSES}>
      {apps.map((app) => (
        <article key={app.id} data-testid={`project-hub-app-card-${app.id}`} className={mergeClassNames(HUB_CARD_CLASSES, 'min-h-36')}>
          <Link to={projectAppSurfacePath(projectId, app.appId ?? app.id)} aria-label={t('hub.apps.open', { name: app.name })} className={HUB_CARD_LINK_CLASSES} />
          <div className="flex items-start justify-between gap-2">
            <h3 className="flex min-w-0 items-center gap-2 font-medium">
              <Boxes aria-hidden="true" className="size-4 shrink-0 text-muted-foreground" />
              <span className="truncate">{app.name}</span>
            </h3>
            <AppActionsMenuOnDemand app={app} className="relative" onRenamed={renamed} />
          </div>
          <p className="line-clamp-3 text-sm text-muted-foreground">{app.description ?? t('hub.apps.noDescription')}</p>
          {app.status !== '' ? <Badge className="mt-auto">{capitalised(app.status)}</Badge> : null}
        </article>
      ))}
    </div>
  );
}
