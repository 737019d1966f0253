// The activity page, "/settings/activity": the organization's audit log for admins, filtered by the
// page's address, 50 events at a time, with a CSV export of what the filters select.
import { useMemo } from 'react';
import { useSearchParams } from 'react-router';
import { apiErrorInfoOf, useAbortableLoad, useApiErrorText } from '../../platform/api';
import { useTexts } from '../../platform/i18n';
import { Alert, AlertDescription, AlertTitle, Button, Skeleton, toast, useBusyAction } from '../../platform/ui';
import type { Organization } from '../auth/authStores';
import { SettingsPageHeading } from '../settings/SettingsPageHeading';
import { SettingsShell } from '../settings/SettingsShell';
import { AdminOnlySettings } from '../settings/AdminOnlySettings';
import { ActivityFilterPanel, type ActivityChoice } from './ActivityFilterPanel';
import { ActivityTable } from './ActivityTable';
import { exportActivity, fetchActivityProjectChoices, type ActivityProjectChoice } from './activityClient';
import { activityFiltersQuery, hasActivityFilters, parseActivityFilters, type ActivityFilters } from './activityFilters';
import { useActivityLog } from './activityLog';

/** The members as user choices: "name (e-mail)", else the e-mail, else the user id. */
export function activityUserChoices(organization: Organization): ActivityChoice[] {
  return organization.members.map((member) => {
    const name = member.user.name?.trim() ?? '';
    const email = member.user.email ?? '';
    const label = name !== '' && email !== '' ? `${name} (${email})` : email !== '' ? email : name !== '' ? name : member.userId;
    return { value: member.userId, label };
  });
}

/** The project choices, with the address's project added under its id when the list lacks it. */
export function activityProjectChoices(projects: readonly ActivityProjectChoice[], projectId: string | undefined): ActivityChoice[] {
  const choices = projects.map((project) => ({ value: project.id, label: project.name }));
  if (projectId !== undefined && !choices.some((choice) => choice.value === projectId)) choices.push({ value: projectId, label: projectId });
  return choices;
}

function ActivityLog({ organization }: { organization: Organization }) {
  const { t } = useTexts('settings');
  const errorText = useApiErrorText();
  const [searchParams, setSearchParams] = useSearchParams();
  const search = searchParams.toString();
  const filters = useMemo(() => parseActivityFilters(new URLSearchParams(search)), [search]);
  const filtersKey = activityFiltersQuery(filters).toString();
  const log = useActivityLog(filters);
  const projects = useAbortableLoad(`activity-projects:${organization.id}`, fetchActivityProjectChoices);
  const loadedProjects = projects.state.status === 'ready' ? projects.state.data : [];

  const changeFilters = (next: ActivityFilters) => setSearchParams(activityFiltersQuery(next), { replace: true });
  const exportLog = useBusyAction(async () => {
    try {
      if ((await exportActivity(filters)) === 'saved') toast.success(t('activity.export.success'));
    } catch (error) {
      const info = apiErrorInfoOf(error);
      toast.error(info.code === 'UNKNOWN' ? t('activity.export.failed') : errorText(info));
    }
  });

  const filtered = hasActivityFilters(filters);
  return (
    <>
      <ActivityFilterPanel
        filters={filters}
        users={activityUserChoices(organization)}
        projects={activityProjectChoices(loadedProjects, filters.projectId)}
        exporting={exportLog.busy}
        onChange={changeFilters}
        onExport={exportLog.run}
      />
      {log.error === null ? null : (
        <Alert variant="destructive">
          <AlertTitle>{t('activity.loadErrorTitle')}</AlertTitle>
          <AlertDescription className="flex flex-col items-start gap-2">
            <span>{errorText(log.error)}</span>
            <Button type="button" variant="outline" size="sm" onClick={log.retry}>
              {t('activity.retry')}
            </Button>
          </AlertDescription>
        </Alert>
      )}
      {log.items === null ? (
        log.error === null ? (
          <div className="flex flex-col gap-2" aria-hidden="true">
            <Skeleton className="h-10 w-full" />
            <Skeleton className="h-10 w-full" />
            <Skeleton className="h-10 w-full" />
          </div>
        ) : null
      ) : log.items.length === 0 ? (
        <div className="flex flex-col items-center gap-1 rounded-lg border border-dashed border-border p-8 text-center">
          <p className="font-medium">{filtered ? t('activity.emptyFilteredTitle') : t('activity.emptyTitle')}</p>
          <p className="text-sm text-muted-foreground">{filtered ? t('activity.emptyFilteredDescription') : t('activity.emptyDescription')}</p>
        </div>
      ) : (
        <div className="flex flex-col gap-3">
          <div className="rounded-lg border border-border">
            <ActivityTable key={filtersKey} events={log.items} />
          </div>
          {log.nextCursor === null ? null : (
            <Button type="button" variant="outline" className="self-center" disabled={log.loadingMore} onClick={log.loadMore}>
              {log.loadingMore ? t('activity.loadingMore') : t('activity.loadMore')}
            </Button>
          )}
        </div>
      )}
    </>
  );
}

export function ActivitySettingsPage() {
  const { t } = useTexts('settings');
  return (
    <SettingsShell current="activity">
      <AdminOnlySettings deniedTitle={t('activity.unavailableTitle')} deniedDescription={t('activity.unavailableDescription')}>
        {(organization) => (
          <>
            <SettingsPageHeading title={t('activity.title')} description={t('activity.description')} />
            <ActivityLog key={organization.id} organization={organization} />
          </>
        )}
      </AdminOnlySettings>
    </SettingsShell>
  );
}
