// The teams page's resources and writes: the organization's directory and a team's detail, each
// loaded on every visit and anew for another organization, and the create and membership writes,
// which reload what they changed through the views (a reload replaces a load that started before
// the write, so an answer read before it never shows over it).
import { apiErrorInfoOf } from '../../platform/api';
import { defineResource, peekCachedResource } from '../../platform/cache';
import {
  changeTeamMembership,
  createTeam,
  fetchTeamDetail,
  listTeams,
  TEAM_ERROR_CODES,
  TeamRequestError,
  type TeamDetail,
  type TeamError,
  type TeamErrorCode,
  type TeamSummary,
} from './organizationTeams';

export const TEAMS_RESOURCE = defineResource<{ organizationId: string }, TeamSummary[]>({
  key: ({ organizationId }) => `organization:${organizationId}:teams`,
  load: ({ organizationId }) => listTeams(organizationId),
  revalidate: true,
});

export const TEAM_DETAIL_RESOURCE = defineResource<{ teamId: string }, TeamDetail>({
  key: ({ teamId }) => `organization-team:${teamId}`,
  load: ({ teamId }, signal) => fetchTeamDetail(teamId, 'detailFailed', signal),
  revalidate: true,
  // The view keeps the failure's team error code ("notFound", "detailFailed").
  errorInfo: (error) => (error instanceof TeamRequestError ? { code: error.code } : apiErrorInfoOf(error)),
});

function isTeamErrorCode(code: string): code is TeamErrorCode {
  return (TEAM_ERROR_CODES as readonly string[]).includes(code);
}

/** The team error of a failed detail load; after a membership change a plain failure is that of its refresh. */
export function detailLoadError(code: string, afterChange: boolean): TeamError {
  if (!isTeamErrorCode(code)) return { code: afterChange ? 'refreshTeam' : 'loadSelected' };
  return afterChange && code === 'detailFailed' ? { code: 'refreshMembers' } : { code };
}

/**
 * Creates the team and reloads the directory: the new team, whether the reloaded directory lists
 * it, or the team error of the refusal.
 */
export async function createListedTeam(
  organizationId: string,
  fields: { name: string; description: string },
  reloadDirectory: () => Promise<void>,
): Promise<{ team: TeamSummary; listed: boolean } | TeamError> {
  const created = await createTeam(fields);
  if (!('id' in created)) return created;
  await reloadDirectory();
  const directory = peekCachedResource<TeamSummary[]>(TEAMS_RESOURCE.key({ organizationId }));
  return { team: created, listed: directory?.some((team) => team.id === created.id) ?? false };
}

/** Adds or removes the member and, once the service took the change, reloads the team's detail; null, or the refusal. */
export async function changeMemberAndRefresh(
  change: 'add' | 'remove',
  teamId: string,
  userId: string,
  refreshDetail: () => Promise<void>,
): Promise<TeamError | null> {
  const refusal = await changeTeamMembership(change, teamId, userId);
  if (refusal !== null) return refusal;
  await refreshDetail();
  return null;
}
