// The teams page's workflow: the directory of the active organization with its selection, the
// selected team's detail (both resources, loaded on every visit), one membership change at a time,
// and the create dialog. Failures become team errors: directory, detail and membership ones for the
// page's alert, create ones for the dialog. The page shows one error: a write's refusal first, else
// the directory's failed load, else the selected team's.
import { useRef, useState } from 'react';
import { useResource } from '../../platform/cache';
import { toast } from '../../platform/ui';
import { checkNewTeam, keptSelection, type TeamDetail, type TeamError, type TeamSummary } from './organizationTeams';
import { changeMemberAndRefresh, createListedTeam, detailLoadError, TEAM_DETAIL_RESOURCE, TEAMS_RESOURCE } from './organizationTeamsResources';

export interface TeamToasts {
  added: (email: string, team: string) => string;
  removed: (email: string, team: string) => string;
  created: (team: string) => string;
}

export interface CreateTeamForm {
  open: boolean;
  name: string;
  description: string;
  error: TeamError | null;
  creating: boolean;
}

const CLOSED_FORM: CreateTeamForm = { open: false, name: '', description: '', error: null, creating: false };

export interface OrganizationTeamsWorkflow {
  /** The directory; null while it loads. */
  teams: TeamSummary[] | null;
  selectedId: string | null;
  /** The selected team's detail; null until it arrives. */
  detail: TeamDetail | null;
  error: TeamError | null;
  /** The user whose membership is changing. */
  changingUserId: string | null;
  createForm: CreateTeamForm;
  select: (teamId: string) => void;
  reloadDirectory: () => void;
  changeMember: (change: 'add' | 'remove', member: { userId: string; email: string }) => Promise<void>;
  openCreate: () => void;
  closeCreate: () => void;
  editCreate: (fields: Partial<Pick<CreateTeamForm, 'name' | 'description'>>) => void;
  create: () => Promise<void>;
}

/** A value kept with the organization it belongs to: shown only while that organization is active. */
interface Keyed<T> {
  key: string;
  value: T;
}

function current<T>(kept: Keyed<T> | null, key: string | null): T | null {
  return kept !== null && kept.key === key ? kept.value : null;
}

export function useOrganizationTeams(organizationId: string | null, isAdmin: boolean, toasts: TeamToasts): OrganizationTeamsWorkflow {
  // Each visit shows the directory and the detail loading until their own loads answer.
  const directoryView = useResource(TEAMS_RESOURCE, organizationId === null ? null : { organizationId }, { startsUnknown: true });
  const [chosenId, setChosenId] = useState<string | null>(null);
  const directory = directoryView.state;
  const teams = directory.status === 'loading' ? null : directory.status === 'error' ? [] : directory.data;
  const directoryFailed = directory.status === 'error' || (directory.status === 'ready' && directory.refreshError !== null);
  // The chosen team while listed, else the first.
  const selectedId = teams === null ? null : keptSelection(teams, chosenId);

  const detailView = useResource(TEAM_DETAIL_RESOURCE, selectedId === null ? null : { teamId: selectedId }, { startsUnknown: true });
  const detailState = detailView.state;
  const detail = detailState.status === 'ready' ? detailState.data : null;
  // The team whose detail reloads after a membership change: its failure is that of the refresh.
  const [changedTeamId, setChangedTeamId] = useState<string | null>(null);
  const detailFailure = detailState.status === 'error' ? detailState.error : detailState.status === 'ready' ? detailState.refreshError : null;

  const [writeError, setWriteError] = useState<Keyed<TeamError> | null>(null);
  const [changingUserId, setChangingUserId] = useState<string | null>(null);
  const [createForm, setCreateForm] = useState<CreateTeamForm>(CLOSED_FORM);
  // Refs as well, so that a second press in the same event is refused before React renders.
  const changingRef = useRef(false);
  const creatingRef = useRef(false);

  const setError = (value: TeamError | null) => setWriteError(value === null || organizationId === null ? null : { key: organizationId, value });
  const error =
    current(writeError, organizationId) ??
    (directoryFailed ? { code: 'loadDirectory' as const } : null) ??
    (detailFailure === null ? null : detailLoadError(detailFailure.code, changedTeamId !== null && changedTeamId === selectedId));

  const changeMember = async (change: 'add' | 'remove', member: { userId: string; email: string }) => {
    const team = detail;
    if (team === null || !isAdmin || changingRef.current) return;
    changingRef.current = true;
    setChangingUserId(member.userId);
    setError(null);
    setChangedTeamId(team.id);
    try {
      const refusal = await changeMemberAndRefresh(change, team.id, member.userId, () => detailView.reload());
      if (refusal !== null) {
        setError(refusal);
        return;
      }
      toast.success(change === 'add' ? toasts.added(member.email, team.name) : toasts.removed(member.email, team.name));
    } finally {
      changingRef.current = false;
      setChangingUserId(null);
    }
  };

  const create = async () => {
    if (creatingRef.current || !isAdmin || organizationId === null) return;
    const checked = checkNewTeam(createForm.name, createForm.description);
    if (!('name' in checked)) {
      setCreateForm((form) => ({ ...form, error: checked }));
      return;
    }
    creatingRef.current = true;
    setCreateForm((form) => ({ ...form, error: null, creating: true }));
    try {
      const created = await createListedTeam(organizationId, checked, () => directoryView.reload());
      if (!('team' in created)) {
        setCreateForm((form) => ({ ...form, error: created, creating: false }));
        return;
      }
      // The team exists either way: the dialog closes, so that pressing "Create Team" again cannot
      // make a second one; a failed reload is the page's error, with a way to load the list again.
      setCreateForm(CLOSED_FORM);
      if (!created.listed) {
        setError({ code: 'createdNotRefreshed' });
        return;
      }
      setChosenId(created.team.id);
      toast.success(toasts.created(created.team.name));
    } finally {
      creatingRef.current = false;
    }
  };

  return {
    teams,
    selectedId,
    detail,
    error,
    changingUserId,
    createForm,
    select: (teamId) => {
      setChosenId(teamId);
      setChangedTeamId(null);
    },
    reloadDirectory: () => {
      setError(null);
      void directoryView.reload();
    },
    changeMember,
    openCreate: () => setCreateForm((form) => ({ ...form, open: true, error: null })),
    closeCreate: () => setCreateForm((form) => (form.creating ? form : { ...form, open: false, error: null })),
    editCreate: (fields) => setCreateForm((form) => ({ ...form, ...fields })),
    create,
  };
}
