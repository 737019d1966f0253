// The project roles page, "/settings/organization/roles": named sets of project permissions that an
// administrator defines and later assigns when sharing a project, with where each role is assigned.
// A member sees the heading only; an organization without custom roles goes to its settings page.
import { useEffect, useId, useMemo, type SyntheticEvent } from 'react';
import { useNavigate } from 'react-router';
import { PROJECT_PERMISSIONS, PROJECT_READ_PERMISSION, permissionLabel } from '../../platform/access';
import { useApiErrorText } from '../../platform/api';
import { useTexts } from '../../platform/i18n';
import { ROUTE_PATHS } from '../../platform/routing';
import { Alert, AlertDescription, Button, Checkbox, Input, Label, mergeClassNames } from '../../platform/ui';
import { useActiveOrganization, useAuthSession } from '../auth/authStores';
import { isAdminRole } from '../auth/organizationRoles';
import { SettingsCard } from '../settings/SettingsCard';
import { SettingsPageHeading } from '../settings/SettingsPageHeading';
import { SettingsShell } from '../settings/SettingsShell';
import { RoleAccessDetail } from './AccessDetailViews';
import { ownMemberOf } from './organizationAdministration';
import { PROJECT_ROLE_NAME_MAX, type ProjectRole } from './projectRoles';
import { useProjectRoles, type ProjectRolesWorkflow } from './useProjectRoles';

export function ProjectRolesPage() {
  const { t } = useTexts('members');
  const errorText = useApiErrorText();
  const navigate = useNavigate();
  const userId = useAuthSession().data?.user.id;
  const organization = useActiveOrganization().data;
  const ownMember = ownMemberOf(organization, userId);
  const isAdmin = ownMember !== null && isAdminRole(ownMember.role);
  const customRoles = organization?.customRolesEnabled === true;
  const toasts = useMemo(() => ({ saved: t('projectRoles.saved'), deleted: t('projectRoles.deleted') }), [t]);
  const workflow = useProjectRoles(isAdmin && customRoles, toasts);

  useEffect(() => {
    if (organization && !organization.customRolesEnabled) void navigate(ROUTE_PATHS.organizationSettings, { replace: true });
  }, [organization, navigate]);

  const detailRole = workflow.roles?.find((role) => role.id === workflow.detailId) ?? null;
  return (
    <SettingsShell current="roles">
      <SettingsPageHeading title={t('projectRoles.title')} description={t('projectRoles.description')} />
      {workflow.error === null ? null : (
        <Alert variant="destructive">
          <AlertDescription>{errorText(workflow.error)}</AlertDescription>
        </Alert>
      )}
      {isAdmin && customRoles ? (
        <>
          <RoleList workflow={workflow} />
          {detailRole === null ? null : (
            <SettingsCard
              title={detailRole.name}
              contentClassName="flex flex-col gap-3"
              data-slot="role-detail"
            >
              <RoleAccessDetail key={`${detailRole.id}:${detailRole.name}:${detailRole.permissions.join(',')}`} roleId={detailRole.id} />
              <Button type="button" variant="ghost" size="sm" className="self-start" onClick={workflow.closeDetail}>
                {t('accessDetail.role.close')}
              </Button>
            </SettingsCard>
          )}
          {workflow.form === null ? null : <RoleForm workflow={workflow} />}
        </>
      ) : null}
    </SettingsShell>
  );
}

function RoleList({ workflow }: { workflow: ProjectRolesWorkflow }) {
  const { t } = useTexts('members');
  const { roles, running } = workflow;
  return (
    <SettingsCard
      title={t('projectRoles.title')}
      description={roles === null ? t('projectRoles.loading') : undefined}
      contentClassName="flex flex-col gap-3"
    >
      <Button type="button" variant="secondary" className="self-start" disabled={running !== null} onClick={() => workflow.openForm(null)}>
        {t('projectRoles.new')}
      </Button>
      {roles === null ? null : roles.length === 0 ? (
        <p className="text-sm text-muted-foreground">{t('projectRoles.empty')}</p>
      ) : (
        <ul className="flex flex-col divide-y rounded-md border">
          {roles.map((role) => (
            <RoleRow key={role.id} role={role} workflow={workflow} />
          ))}
        </ul>
      )}
    </SettingsCard>
  );
}

function RoleRow({ role, workflow }: { role: ProjectRole; workflow: ProjectRolesWorkflow }) {
  const { t } = useTexts('members');
  const busy = workflow.running !== null;
  const expanded = workflow.detailId === role.id;
  const deleting = workflow.running?.kind === 'delete' && workflow.running.roleId === role.id;
  return (
    <li className="flex flex-col gap-2 px-3 py-2">
      <div className="flex flex-wrap items-center gap-2">
        <button
          type="button"
          aria-expanded={expanded}
          aria-label={t('accessDetail.role.viewDetail', { name: role.name })}
          className={mergeClassNames(
            'flex min-w-0 flex-1 flex-col items-start rounded-md px-2 py-1 text-left hover:bg-muted/50',
            'outline-hidden focus-visible:ring-2 focus-visible:ring-ring',
            expanded && 'bg-muted/50',
          )}
          onClick={() => workflow.toggleDetail(role.id)}
        >
          <span className="font-medium break-words">{role.name}</span>
          <span className="text-xs text-muted-foreground">
            {t('projectRoles.permissionCount', { count: role.permissions.length })}
            {' · '}
            {role.grantCount > 0 ? t('projectRoles.assigned', { count: role.grantCount }) : t('projectRoles.unused')}
          </span>
        </button>
        <Button type="button" variant="ghost" size="sm" disabled={busy} aria-label={t('projectRoles.editLabel', { name: role.name })} onClick={() => workflow.openForm(role)}>
          {t('projectRoles.edit')}
        </Button>
        <Button type="button" variant="ghost" size="sm" disabled={busy} aria-label={t('projectRoles.deleteLabel', { name: role.name })} onClick={() => workflow.askDelete(role.id)}>
          {t('projectRoles.delete')}
        </Button>
      </div>
      {workflow.confirmingId === role.id ? (
        <div role="group" aria-label={t('projectRoles.confirm')} className="flex flex-wrap items-center gap-2 rounded-md bg-destructive/10 px-3 py-2">
          <p className="flex-1 text-sm">{t('projectRoles.deleteConfirm', { name: role.name })}</p>
          <Button type="button" variant="destructive" size="sm" disabled={busy} onClick={() => void workflow.confirmDelete(role.id)}>
            {deleting ? t('projectRoles.deleting') : t('projectRoles.confirm')}
          </Button>
          <Button type="button" variant="ghost" size="sm" disabled={busy} onClick={() => workflow.askDelete(null)}>
            {t('projectRoles.cancel')}
          </Button>
        </div>
      ) : null}
    </li>
  );
}

function RoleForm({ workflow }: { workflow: ProjectRolesWorkflow }) {
  const { t } = useTexts('members');
  const nameId = useId();
  const form = workflow.form;
  if (form === null) return null;
  const busy = workflow.running !== null;
  const saving = workflow.running?.kind === 'save';
  const submit = (event: SyntheticEvent<HTMLFormElement>) => {
    event.preventDefault();
    if (form.name.trim() === '') return;
    void workflow.save();
  };
  return (
    <SettingsCard title={form.id === undefined ? t('projectRoles.formTitleNew') : t('projectRoles.formTitleEdit')}>
      <form className="flex flex-col gap-4" onSubmit={submit}>
        <div className="flex flex-col gap-1.5">
          <Label htmlFor={nameId}>{t('projectRoles.name')}</Label>
          <Input
            id={nameId}
            value={form.name}
            maxLength={PROJECT_ROLE_NAME_MAX}
            placeholder={t('projectRoles.namePlaceholder')}
            autoComplete="off"
            onChange={(event) => workflow.setName(event.target.value)}
          />
        </div>
        <fieldset className="flex flex-col gap-2">
          <legend className="mb-2 text-sm font-medium">{t('projectRoles.permissionsLabel')}</legend>
          {PROJECT_PERMISSIONS.map((permission) => {
            const always = permission === PROJECT_READ_PERMISSION;
            const boxId = `${nameId}-${permission}`;
            return (
              <div key={permission} className="flex items-center gap-2">
                <Checkbox
                  id={boxId}
                  checked={always || form.permissions.includes(permission)}
                  disabled={always}
                  onCheckedChange={(checked) => workflow.setPermission(permission, checked === true)}
                />
                <Label htmlFor={boxId} className="font-normal">
                  {permissionLabel(t, permission)}
                </Label>
                {always ? <span className="text-xs text-muted-foreground">{t('projectRoles.alwaysIncluded')}</span> : null}
              </div>
            );
          })}
        </fieldset>
        <div className="flex flex-wrap gap-2">
          <Button type="submit" disabled={busy || form.name.trim() === ''}>
            {saving ? t('projectRoles.saving') : t('projectRoles.save')}
          </Button>
          <Button type="button" variant="ghost" onClick={workflow.closeForm}>
            {t('projectRoles.cancel')}
          </Button>
        </div>
      </form>
    </SettingsCard>
  );
}
