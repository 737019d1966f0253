// The teams page, "/settings/organization/teams": the organization's teams in a directory beside
// the selected team's detail. Administrators (admins and the owner) create teams, add and remove
// people and see each team's project access; members read the directory and the details.
import { UserMinus } from 'lucide-react';
import { useId, useLayoutEffect, useMemo, useRef, useState, type RefObject, type SyntheticEvent } from 'react';
import { useTexts } from '../../platform/i18n';
import {
  Alert,
  AlertDescription,
  AlertTitle,
  Button,
  DialogCloseButton,
  DialogSurface,
  Input,
  Label,
  Skeleton,
  Textarea,
  mergeClassNames,
  useModalDialog,
} from '../../platform/ui';
import { useActiveOrganization, useAuthSession, type OrganizationMember } from '../auth/authStores';
import { isAdminRole } from '../auth/organizationRoles';
import { SettingsCard } from '../settings/SettingsCard';
import { SettingsPageHeading } from '../settings/SettingsPageHeading';
import { SettingsShell } from '../settings/SettingsShell';
import { TeamAccessDetail } from './AccessDetailViews';
import { filterMembers, ownMemberOf } from './organizationAdministration';
import { TEAM_DESCRIPTION_MAX, TEAM_NAME_MAX, type TeamDetail, type TeamError } from './organizationTeams';
import { useOrganizationTeams, type OrganizationTeamsWorkflow } from './useOrganizationTeams';

/**
 * Focuses the field once its dialog is shown: the field mounts before its dialog opens as a modal,
 * so a focus at mount would land on a closed dialog.
 */
function useFocusWhenShown(open: boolean, field: RefObject<HTMLElement | null>): void {
  useLayoutEffect(() => {
    if (open) field.current?.focus();
  }, [open, field]);
}

function useTeamErrorText(): (error: TeamError) => string {
  const { t } = useTexts('settings');
  return (error) => ('message' in error ? error.message : t(`teams.errors.${error.code}`, { max: error.max }));
}

export function OrganizationTeamsPage() {
  const { t } = useTexts('settings');
  const teamErrorText = useTeamErrorText();
  const userId = useAuthSession().data?.user.id;
  const organization = useActiveOrganization().data;
  const ownMember = ownMemberOf(organization, userId);
  const isAdmin = ownMember !== null && isAdminRole(ownMember.role);
  const toasts = useMemo(
    () => ({
      added: (email: string, team: string) => t('teams.toast.added', { email, team }),
      removed: (email: string, team: string) => t('teams.toast.removed', { email, team }),
      created: (team: string) => t('teams.toast.created', { team }),
    }),
    [t],
  );
  const workflow = useOrganizationTeams(organization?.id ?? null, isAdmin, toasts);
  const [adding, setAdding] = useState(false);
  const { teams, error } = workflow;

  return (
    <SettingsShell current="teams">
      <div className="flex flex-wrap items-start justify-between gap-3">
        <SettingsPageHeading title={t('teams.title')} description={t('teams.description', { name: organization?.name || t('teams.thisOrganization') })} />
        {isAdmin ? (
          <Button type="button" onClick={workflow.openCreate}>
            {t('teams.create')}
          </Button>
        ) : null}
      </div>
      {error === null ? null : (
        <Alert variant="destructive">
          <AlertTitle>{t('teams.unavailable')}</AlertTitle>
          <AlertDescription className="flex flex-col items-start gap-2">
            {teamErrorText(error)}
            {'code' in error && (error.code === 'createdNotRefreshed' || error.code === 'loadDirectory') ? (
              <Button type="button" variant="secondary" size="sm" onClick={workflow.reloadDirectory}>
                {t('teams.reload')}
              </Button>
            ) : null}
          </AlertDescription>
        </Alert>
      )}
      {teams === null ? (
        <div className="flex flex-col gap-3" aria-hidden="true">
          <Skeleton className="h-16 w-full" />
          <Skeleton className="h-16 w-full" />
        </div>
      ) : teams.length === 0 ? (
        <SettingsCard title={t('teams.empty.title')} description={t('teams.empty.description')} />
      ) : (
        <div className="grid gap-4 md:grid-cols-[minmax(12rem,16rem)_minmax(0,1fr)]">
          <nav aria-label={t('teams.directory')} className="flex flex-col gap-1">
            {teams.map((team) => {
              const selected = team.id === workflow.selectedId;
              return (
                <button
                  key={team.id}
                  type="button"
                  aria-current={selected ? 'true' : undefined}
                  className={mergeClassNames(
                    'rounded-md px-3 py-2 text-left text-sm break-words hover:bg-muted/60',
                    'outline-hidden focus-visible:ring-2 focus-visible:ring-ring',
                    selected && 'bg-muted font-medium',
                  )}
                  onClick={() => workflow.select(team.id)}
                >
                  {team.name}
                </button>
              );
            })}
          </nav>
          {workflow.detail === null ? (
            <div className="flex flex-col gap-3" aria-hidden="true">
              <Skeleton className="h-8 w-1/2" />
              <Skeleton className="h-24 w-full" />
            </div>
          ) : (
            <TeamDetailView detail={workflow.detail} isAdmin={isAdmin} workflow={workflow} onAddPeople={() => setAdding(true)} />
          )}
        </div>
      )}
      {isAdmin ? <CreateTeamDialog workflow={workflow} /> : null}
      {isAdmin && adding && workflow.detail !== null ? (
        <AddPeopleDialog
          detail={workflow.detail}
          members={organization?.members ?? []}
          organizationName={organization?.name ?? ''}
          workflow={workflow}
          onDone={() => setAdding(false)}
        />
      ) : null}
    </SettingsShell>
  );
}

interface TeamDetailViewProps {
  detail: TeamDetail;
  isAdmin: boolean;
  workflow: OrganizationTeamsWorkflow;
  onAddPeople: () => void;
}

function TeamDetailView({ detail, isAdmin, workflow, onAddPeople }: TeamDetailViewProps) {
  const { t } = useTexts('settings');
  const changing = workflow.changingUserId !== null;
  return (
    <div className="flex min-w-0 flex-col gap-4">
      <SettingsCard title={detail.name} description={detail.description || t('teams.noDescription')} contentClassName="flex flex-col gap-3">
        <div className="flex items-center justify-between gap-2">
          <h3 className="text-sm font-medium">{t('teams.members')}</h3>
          {isAdmin ? (
            <Button type="button" variant="secondary" size="sm" onClick={onAddPeople}>
              {t('teams.addPeople')}
            </Button>
          ) : null}
        </div>
        {detail.members.length === 0 ? (
          <p className="text-sm text-muted-foreground">{t('teams.noMembers')}</p>
        ) : (
          <ul className="flex flex-col divide-y rounded-md border" aria-label={t('teams.members')}>
            {detail.members.map((member) => (
              <li key={member.id} className="flex items-center gap-3 px-3 py-2">
                <div className="flex min-w-0 flex-1 flex-col">
                  <span className="text-sm font-medium break-words">{member.name}</span>
                  <span className="text-xs break-all text-muted-foreground">{member.email}</span>
                </div>
                {isAdmin ? (
                  <Button
                    type="button"
                    variant="ghost"
                    size="icon"
                    disabled={changing}
                    aria-label={t('teams.removeLabel', { email: member.email || member.userId, team: detail.name })}
                    onClick={() => void workflow.changeMember('remove', { userId: member.userId, email: member.email || member.userId })}
                  >
                    <UserMinus aria-hidden="true" className="size-4" />
                  </Button>
                ) : null}
              </li>
            ))}
          </ul>
        )}
      </SettingsCard>
      {isAdmin ? (
        <SettingsCard title={t('teams.projects')}>
          <TeamAccessDetail key={detail.id} teamId={detail.id} />
        </SettingsCard>
      ) : null}
    </div>
  );
}

function CreateTeamDialog({ workflow }: { workflow: OrganizationTeamsWorkflow }) {
  const { t } = useTexts('settings');
  const teamErrorText = useTeamErrorText();
  const { open, name, description, error, creating } = workflow.createForm;
  const dialog = useModalDialog(open);
  const nameField = useRef<HTMLInputElement>(null);
  useFocusWhenShown(open, nameField);
  const titleId = useId();
  const nameId = useId();
  const descriptionId = useId();
  const submit = (event: SyntheticEvent<HTMLFormElement>) => {
    event.preventDefault();
    void workflow.create();
  };
  return (
    <DialogSurface ref={dialog} aria-labelledby={titleId} onDismiss={workflow.closeCreate} isDismissDisabled={creating} data-slot="create-team-dialog">
      {open ? (
        <form className="flex flex-col gap-4" onSubmit={submit}>
          <div className="flex flex-col gap-1 pr-(--modal-close-clearance)">
            <h2 id={titleId} className="text-base leading-5 font-medium">
              {t('teams.createDialog.title')}
            </h2>
            <p className="text-sm text-muted-foreground">{t('teams.createDialog.description')}</p>
          </div>
          <DialogCloseButton aria-label={t('teams.createDialog.cancel')} disabled={creating} onClick={workflow.closeCreate} />
          <div className="flex flex-col gap-1.5">
            <Label htmlFor={nameId}>{t('teams.createDialog.nameLabel')}</Label>
            <Input
              ref={nameField}
              id={nameId}
              autoComplete="off"
              maxLength={TEAM_NAME_MAX}
              disabled={creating}
              value={name}
              onChange={(event) => workflow.editCreate({ name: event.target.value })}
            />
          </div>
          <div className="flex flex-col gap-1.5">
            <Label htmlFor={descriptionId}>{t('teams.createDialog.descriptionLabel')}</Label>
            <Textarea
              id={descriptionId}
              maxLength={TEAM_DESCRIPTION_MAX}
              placeholder={t('teams.createDialog.descriptionPlaceholder')}
              disabled={creating}
              value={description}
              onChange={(event) => workflow.editCreate({ description: event.target.value })}
            />
          </div>
          {error === null ? null : (
            <Alert variant="destructive">
              <AlertDescription>{teamErrorText(error)}</AlertDescription>
            </Alert>
          )}
          <div className="modal-footer">
            <Button type="button" variant="secondary" disabled={creating} onClick={workflow.closeCreate}>
              {t('teams.createDialog.cancel')}
            </Button>
            <Button type="submit" disabled={creating}>
              {creating ? t('teams.createDialog.creating') : t('teams.createDialog.submit')}
            </Button>
          </div>
        </form>
      ) : null}
    </DialogSurface>
  );
}

interface AddPeopleDialogProps {
  detail: TeamDetail;
  members: readonly OrganizationMember[];
  organizationName: string;
  workflow: OrganizationTeamsWorkflow;
  onDone: () => void;
}

function AddPeopleDialog({ detail, members, organizationName, workflow, onDone }: AddPeopleDialogProps) {
  const { t } = useTexts('settings');
  const [search, setSearch] = useState('');
  const dialog = useModalDialog(true);
  const searchField = useRef<HTMLInputElement>(null);
  useFocusWhenShown(true, searchField);
  const titleId = useId();
  const searchId = useId();
  const changing = workflow.changingUserId !== null;
  const inTeam = new Set(detail.members.map((member) => member.userId));
  const candidates = filterMembers(
    members.filter((member) => !inTeam.has(member.userId)),
    search,
  );
  const done = () => {
    if (!changing) onDone();
  };
  return (
    <DialogSurface ref={dialog} aria-labelledby={titleId} onDismiss={done} isDismissDisabled={changing} data-slot="add-people-dialog">
      <div className="flex flex-col gap-4">
        <div className="flex flex-col gap-1 pr-(--modal-close-clearance)">
          <h2 id={titleId} className="text-base leading-5 font-medium">
            {t('teams.addDialog.title')}
          </h2>
          <p className="text-sm text-muted-foreground">{t('teams.addDialog.description', { name: organizationName || t('teams.addDialog.activeOrganization') })}</p>
        </div>
        <DialogCloseButton aria-label={t('teams.addDialog.done')} disabled={changing} onClick={done} />
        <div className="flex flex-col gap-1.5">
          <Label htmlFor={searchId}>{t('teams.addDialog.searchLabel')}</Label>
          <Input
            ref={searchField}
            id={searchId}
            type="search"
            autoComplete="off"
            placeholder={t('teams.addDialog.searchPlaceholder')}
            value={search}
            onChange={(event) => setSearch(event.target.value)}
          />
        </div>
        {candidates.length === 0 ? (
          <p className="text-sm text-muted-foreground">{t('teams.addDialog.none')}</p>
        ) : (
          <ul className="flex max-h-72 flex-col gap-1 overflow-y-auto">
            {candidates.map((member) => (
              <li key={member.userId}>
                <button
                  type="button"
                  disabled={changing}
                  className={mergeClassNames(
                    'flex w-full flex-col items-start rounded-md px-3 py-2 text-left hover:bg-muted/60',
                    'outline-hidden focus-visible:ring-2 focus-visible:ring-ring disabled:cursor-not-allowed disabled:opacity-50',
                  )}
                  onClick={() => void workflow.changeMember('add', { userId: member.userId, email: member.user.email || member.userId })}
                >
                  <span className="text-sm font-medium">{member.user.name?.trim() || t('teams.addDialog.unnamed')}</span>
                  <span className="text-xs text-muted-foreground">{member.user.email || member.userId}</span>
                </button>
              </li>
            ))}
          </ul>
        )}
        <div className="modal-footer">
          <Button type="button" variant="secondary" disabled={changing} onClick={done}>
            {t('teams.addDialog.done')}
          </Button>
        </div>
      </div>
    </DialogSurface>
  );
}
