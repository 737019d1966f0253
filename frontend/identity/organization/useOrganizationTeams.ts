// The teams page's workflow: the directory of the active organization with its selection, the
// selected team's detail (its load aborted by a new selection), one membership change at a time,
// and the create dialog. Failures become team errors: directory, detail and membership ones for the
// page's alert, create ones for the dialog.
import { useCallback, useEffect, useEffectEvent, useRef, useState } from 'react';
import { toast } from '../../platform';
import {
  changeTeamMembership,
  checkNewTeam,
  createTeam,
  fetchTeamDetail,
  keptSelection,
  listTeams,
  teamErrorOf,
  type TeamDetail,
  type TeamError,
  type TeamSummary,
} from './organizationTeams';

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

/** A value kept with the key it belongs to: shown only while that key is current. */
interface Keyed<T> {
  key: string;
  value: T;
}

function current<T>(kept: Keyed<T> | null, key: string | null): T | null {
  return kept !== null && kept.key === key ? kept.value : null;
}

export function useOrganizationTeams(organizationId: string | null, isAdmin: boolean, toasts: TeamToasts): OrganizationTeamsWorkflow {
  // Each load of the directory is a round: a new organization or a reload starts one, and what
  // belonged to the last round (its list, its error) is no longer shown.
  const [round, setRound] = useState(0);
  const directoryKey = organizationId === null ? null : `${organizationId}#${round}`;
  const [directory, setDirectory] = useState<Keyed<TeamSummary[]> | null>(null);
  const [pageError, setPageError] = useState<Keyed<TeamError> | null>(null);
  const [selectedId, setSelectedId] = useState<string | null>(null);
  const [loadedDetail, setLoadedDetail] = useState<Keyed<TeamDetail> | null>(null);
  const [changingUserId, setChangingUserId] = useState<string | null>(null);
  const [createForm, setCreateForm] = useState<CreateTeamForm>(CLOSED_FORM);
  // Refs as well, so that a second press in the same event is refused before React renders.
  const changingRef = useRef(false);
  const creatingRef = useRef(false);

  const teams = current(directory, directoryKey);
  const error = current(pageError, directoryKey);
  const detail = current(loadedDetail, selectedId);
  const setError = useCallback((value: TeamError | null) => setPageError(value === null || directoryKey === null ? null : { key: directoryKey, value }), [directoryKey]);

  /** Shows a listed directory and keeps the selection (or selects the team given). */
  const showDirectory = useCallback((key: string, listed: TeamSummary[], select?: string) => {
    setDirectory({ key, value: listed });
    setSelectedId((selected) => keptSelection(listed, select ?? selected));
  }, []);

  useEffect(() => {
    if (organizationId === null || directoryKey === null) return;
    let isCurrent = true;
    listTeams(organizationId).then(
      (listed) => {
        if (isCurrent) showDirectory(directoryKey, listed);
      },
      () => {
        if (!isCurrent) return;
        setDirectory({ key: directoryKey, value: [] });
        setPageError({ key: directoryKey, value: { code: 'loadDirectory' } });
      },
    );
    return () => {
      isCurrent = false;
    };
  }, [organizationId, directoryKey, showDirectory]);

  // The error belongs to the directory's round that is current when it arrives.
  const detailFailed = useEffectEvent((failure: unknown) => setError(teamErrorOf(failure, 'loadSelected')));
  useEffect(() => {
    if (selectedId === null) return;
    const controller = new AbortController();
    fetchTeamDetail(selectedId, 'detailFailed', controller.signal).then(
      (loaded) => {
        if (!controller.signal.aborted) setLoadedDetail({ key: selectedId, value: loaded });
      },
      (failure: unknown) => {
        if (!controller.signal.aborted) detailFailed(failure);
      },
    );
    return () => controller.abort();
  }, [selectedId]);

  const changeMember = async (change: 'add' | 'remove', member: { userId: string; email: string }) => {
    const team = detail;
    if (team === null || !isAdmin || changingRef.current) return;
    changingRef.current = true;
    setChangingUserId(member.userId);
    setError(null);
    try {
      const refusal = await changeTeamMembership(change, team.id, member.userId);
      if (refusal !== null) {
        setError(refusal);
        return;
      }
      try {
        setLoadedDetail({ key: team.id, value: await fetchTeamDetail(team.id, 'refreshMembers') });
      } catch (failure) {
        setError(teamErrorOf(failure, 'refreshTeam'));
      }
      toast.success(change === 'add' ? toasts.added(member.email, team.name) : toasts.removed(member.email, team.name));
    } finally {
      changingRef.current = false;
      setChangingUserId(null);
    }
  };

  const create = async () => {
    if (creatingRef.current || !isAdmin || organizationId === null || directoryKey === null) return;
    const checked = checkNewTeam(createForm.name, createForm.description);
    if (!('name' in checked)) {
      setCreateForm((form) => ({ ...form, error: checked }));
      return;
    }
    creatingRef.current = true;
    setCreateForm((form) => ({ ...form, error: null, creating: true }));
    try {
      const created = await createTeam(checked);
      if (!('id' in created)) {
        setCreateForm((form) => ({ ...form, error: created, creating: false }));
        return;
      }
      let listed: TeamSummary[] | null = null;
      try {
        listed = await listTeams(organizationId);
      } catch {
        listed = null;
      }
      // The team exists either way: the dialog closes, so that pressing "Create Team" again cannot
      // make a second one; a failed reload is the page's error, with a way to load the list again.
      setCreateForm(CLOSED_FORM);
      if (listed === null) {
        setError({ code: 'createdNotRefreshed' });
        return;
      }
      showDirectory(directoryKey, listed, created.id);
      toast.success(toasts.created(created.name));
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
    select: setSelectedId,
    reloadDirectory: () => setRound((value) => value + 1),
    changeMember,
    openCreate: () => setCreateForm((form) => ({ ...form, open: true, error: null })),
    closeCreate: () => setCreateForm((form) => (form.creating ? form : { ...form, open: false, error: null })),
    editCreate: (fields) => setCreateForm((form) => ({ ...form, ...fields })),
    create,
  };
}
