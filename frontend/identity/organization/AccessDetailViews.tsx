// Where a member, a team or a role has project access, read-only: each view loads its detail when
// its identifier is known (aborting the previous load), shows placeholders meanwhile, the content
// once it arrives, and an alert with "Retry" when the load fails. A view is made anew for another
// member, team or role.
import type { ReactNode } from 'react';
import { Link } from 'react-router';
import { permissionLabel, rolePermissionsSummary, type AccessLevel } from '../../platform/access';
import { useAbortableLoad, useApiErrorText, type AbortableLoad } from '../../platform/api';
import { useTexts } from '../../platform/i18n';
import { Alert, AlertDescription, Badge, Button, Skeleton, Table, TableBody, TableCell, TableHead, TableHeader, TableRow } from '../../platform/ui';
import {
  fetchAccessDetail,
  memberAccessCells,
  projectAccessPath,
  readMemberAccess,
  readRoleAccess,
  readTeamAccess,
  type AccessCellTexts,
  type AccessDetailKind,
  type AccessProject,
} from './projectAccessDetail';

/** The detail of one member, team or role, loaded while the identifier is known and again on retry. */
export function useAccessDetail<T>(kind: AccessDetailKind, id: string | null, parse: (value: unknown) => T): AbortableLoad<T> {
  return useAbortableLoad(id === null ? null : `${kind}:${id}`, (signal) => fetchAccessDetail(kind, id ?? '', parse, signal));
}

const KNOWN_VIAS = ['owner', 'org_admin', 'direct', 'team', 'organization_visibility'] as const;

function useAccessCellTexts(): AccessCellTexts {
  const { t } = useTexts('members');
  const { t: projectTexts } = useTexts('projects');
  return {
    level: (level: AccessLevel) => projectTexts(`access.levels.${level}`),
    via: (via, teamName) => {
      const known = KNOWN_VIAS.find((candidate) => candidate === via);
      if (known === undefined) return null;
      return known === 'team' ? t('accessDetail.via.team', { name: teamName }) : t(`accessDetail.via.${known}`);
    },
    viaWithAccess: (via, access) => t('accessDetail.viaWithAccess', { via, access }),
    summary: (permissions) => rolePermissionsSummary(t, permissions),
  };
}

/** Loading placeholders, the failure with "Retry", or the content. */
function AccessDetailFrame<T>({ load, children }: { load: AbortableLoad<T>; children: (data: T) => ReactNode }) {
  const { t } = useTexts('members');
  const errorText = useApiErrorText();
  const { state, retry } = load;
  if (state.status === 'loading') {
    return (
      <div data-slot="access-detail-loading" className="flex flex-col gap-2" role="status">
        <span className="sr-only">{t('accessDetail.loading')}</span>
        <Skeleton className="h-8 w-full" />
        <Skeleton className="h-8 w-full" />
        <Skeleton className="h-8 w-2/3" />
      </div>
    );
  }
  if (state.status === 'error') {
    return (
      <div className="flex flex-col items-start gap-3">
        <Alert variant="destructive">
          <AlertDescription>{errorText(state.error)}</AlertDescription>
        </Alert>
        <Button type="button" variant="secondary" size="sm" onClick={retry}>
          {t('accessDetail.retry')}
        </Button>
      </div>
    );
  }
  return <>{children(state.data)}</>;
}

function ProjectCell({ project }: { project: AccessProject }) {
  const { t } = useTexts('members');
  return (
    <TableCell className="align-top">
      <div className="flex min-w-0 flex-col gap-0.5">
        <Link
          to={projectAccessPath(project.id)}
          title={t('accessDetail.manageAccess', { project: project.name })}
          className="font-medium break-words underline-offset-4 hover:underline focus-visible:underline"
        >
          {project.name}
        </Link>
        <span className="text-xs text-muted-foreground">
          {project.visibility === 'organization' ? t('accessDetail.visibility.organization') : t('accessDetail.visibility.private')}
        </span>
      </div>
    </TableCell>
  );
}

export function MemberAccessDetail({ userId, name }: { userId: string; name: string }) {
  const { t } = useTexts('members');
  const texts = useAccessCellTexts();
  const load = useAccessDetail('members', userId, readMemberAccess);
  return (
    <AccessDetailFrame load={load}>
      {(entries) =>
        entries.length === 0 ? (
          <p className="text-sm text-muted-foreground">{t('accessDetail.member.empty', { name })}</p>
        ) : (
          <Table data-slot="member-access-detail">
            <TableHeader>
              <TableRow>
                <TableHead>{t('accessDetail.columns.project')}</TableHead>
                <TableHead>{t('accessDetail.columns.access')}</TableHead>
                <TableHead>{t('accessDetail.columns.via')}</TableHead>
              </TableRow>
            </TableHeader>
            <TableBody>
              {entries.map((entry) => {
                const cells = memberAccessCells(entry, texts);
                return (
                  <TableRow key={entry.project.id}>
                    <ProjectCell project={entry.project} />
                    <TableCell className="align-top">
                      <div className="flex flex-col gap-0.5">
                        <span className="font-medium">{cells.access}</span>
                        {cells.summary === null ? null : <span className="text-xs text-muted-foreground">{cells.summary}</span>}
                      </div>
                    </TableCell>
                    <TableCell className="align-top">
                      <ul className="flex flex-col gap-0.5">
                        {cells.via.map((line, index) => (
                          <li key={index} className="text-sm">
                            {line}
                          </li>
                        ))}
                      </ul>
                    </TableCell>
                  </TableRow>
                );
              })}
            </TableBody>
          </Table>
        )
      }
    </AccessDetailFrame>
  );
}

export function TeamAccessDetail({ teamId }: { teamId: string }) {
  const { t } = useTexts('members');
  const texts = useAccessCellTexts();
  const load = useAccessDetail('teams', teamId, readTeamAccess);
  return (
    <AccessDetailFrame load={load}>
      {(entries) =>
        entries.length === 0 ? (
          <p className="text-sm text-muted-foreground">{t('accessDetail.team.empty')}</p>
        ) : (
          <Table data-slot="team-access-detail">
            <TableHeader>
              <TableRow>
                <TableHead>{t('accessDetail.columns.project')}</TableHead>
                <TableHead>{t('accessDetail.columns.access')}</TableHead>
              </TableRow>
            </TableHeader>
            <TableBody>
              {entries.map((entry) => (
                <TableRow key={entry.project.id}>
                  <ProjectCell project={entry.project} />
                  <TableCell className="align-top">{entry.role?.name ?? (entry.level === null ? '' : texts.level(entry.level))}</TableCell>
                </TableRow>
              ))}
            </TableBody>
          </Table>
        )
      }
    </AccessDetailFrame>
  );
}

export function RoleAccessDetail({ roleId }: { roleId: string }) {
  const { t } = useTexts('members');
  const load = useAccessDetail('roles', roleId, readRoleAccess);
  return (
    <AccessDetailFrame load={load}>
      {(access) => (
        <div data-slot="role-access-detail" className="flex flex-col gap-4">
          <section className="flex flex-col gap-2">
            <h4 className="text-sm font-medium">{t('accessDetail.role.permissions')}</h4>
            <ul className="flex flex-wrap gap-1.5">
              {access.permissions.map((permission) => (
                <li key={permission}>
                  <Badge variant="secondary">{permissionLabel(t, permission)}</Badge>
                </li>
              ))}
            </ul>
          </section>
          <section className="flex flex-col gap-2">
            <h4 className="text-sm font-medium">{t('accessDetail.role.assignments')}</h4>
            {access.assignments.length === 0 ? (
              <p className="text-sm text-muted-foreground">{t('accessDetail.role.empty')}</p>
            ) : (
              <Table>
                <TableHeader>
                  <TableRow>
                    <TableHead>{t('accessDetail.columns.assignedTo')}</TableHead>
                    <TableHead>{t('accessDetail.columns.project')}</TableHead>
                  </TableRow>
                </TableHeader>
                <TableBody>
                  {access.assignments.map((assignment) => (
                    <TableRow key={`${assignment.principal.type}:${assignment.principal.id}:${assignment.project.id}`}>
                      <TableCell className="align-top">
                        <div className="flex flex-col gap-0.5">
                          <span className="font-medium">{assignment.principal.name}</span>
                          <span className="text-xs text-muted-foreground">
                            {assignment.principal.type === 'team'
                              ? t('accessDetail.principal.team')
                              : (assignment.principal.email ?? t('accessDetail.principal.user'))}
                          </span>
                        </div>
                      </TableCell>
                      <ProjectCell project={assignment.project} />
                    </TableRow>
                  ))}
                </TableBody>
              </Table>
            )}
          </section>
        </div>
      )}
    </AccessDetailFrame>
  );
}
