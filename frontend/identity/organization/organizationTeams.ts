// The organization's teams: the directory and membership changes through the sign-in service, a
// team's detail from the API, the create form's limits, and the team errors the page shows (a
// code of the team texts, or a plain message as the server gave it).
import { apiRoute, requestApiJson } from '../../platform/api';
import { fieldsOf, isText, readList, requireRecord } from '../../platform/records';
import { authClient, type QuarlentAuthClient } from '../auth/authClient';

export const TEAM_NAME_MAX = 100;
export const TEAM_DESCRIPTION_MAX = 500;

export const TEAM_ERROR_CODES = [
  'loadDirectory',
  'notFound',
  'detailFailed',
  'loadSelected',
  'refreshMembers',
  'unavailablePerson',
  'removeFailed',
  'refreshTeam',
  'nameRequired',
  'nameTooLong',
  'descriptionTooLong',
  'createFailed',
  'duplicate',
  'createdNotRefreshed',
] as const;
export type TeamErrorCode = (typeof TEAM_ERROR_CODES)[number];

/** A team error: a code of the team texts (with the limit where it has one), or a message shown as it stands. */
export type TeamError = { code: TeamErrorCode; max?: number } | { message: string };

/** A failure that carries its team error code. */
export class TeamRequestError extends Error {
  override readonly name = 'TeamRequestError';
  constructor(readonly code: TeamErrorCode) {
    super(code);
  }
}

export interface TeamSummary {
  id: string;
  name: string;
}

export interface TeamMember {
  id: string;
  userId: string;
  name: string;
  email: string;
}

export interface TeamDetail {
  id: string;
  name: string;
  description: string;
  members: TeamMember[];
}

function readTeamSummary(value: unknown): TeamSummary | null {
  const { id, name } = fieldsOf(value);
  return isText(id) && isText(name) ? { id, name } : null;
}

function readTeamMember(value: unknown): TeamMember | null {
  const { id, userId, name, email } = fieldsOf(value);
  if (!isText(userId)) return null;
  return { id: isText(id) ? id : userId, userId, name: isText(name) ? name : '', email: isText(email) ? email : '' };
}

export function readTeamDetail(value: unknown): TeamDetail | null {
  const { id, name, description, members } = fieldsOf(value);
  if (!isText(id) || !isText(name)) return null;
  return { id, name, description: isText(description) ? description : '', members: readList(members, readTeamMember) };
}

interface ServiceRefusal {
  message?: string;
}

/** The refusal's message when it has one, else the team error code. */
function refusalError(refusal: ServiceRefusal | null | undefined, code: TeamErrorCode): TeamError {
  const message = refusal?.message?.trim();
  return message ? { message } : { code };
}

/** A failure as a team error: its code, its message, else the fallback code. */
export function teamErrorOf(failure: unknown, fallback: TeamErrorCode): TeamError {
  if (failure instanceof TeamRequestError) return { code: failure.code };
  if (failure instanceof Error && failure.message.trim() !== '') return { message: failure.message };
  return { code: fallback };
}

export async function listTeams(organizationId: string, client: QuarlentAuthClient = authClient): Promise<TeamSummary[]> {
  const { data, error } = await client.organization.listTeams({ query: { organizationId } });
  if (error) throw new TeamRequestError('loadDirectory');
  return readList(data, readTeamSummary);
}

/** GET organization-teams/{teamId}; 404 fails with `failedCode` "notFound", any other refusal with the code given. */
export async function fetchTeamDetail(teamId: string, failedCode: TeamErrorCode, signal?: AbortSignal): Promise<TeamDetail> {
  return requestApiJson(apiRoute('organization-teams', teamId), {
    signal,
    cache: 'no-store',
    parse: requireRecord(readTeamDetail),
    readError: (answer) => new TeamRequestError(answer?.status === 404 ? 'notFound' : failedCode),
  });
}

/** The create form's fields trimmed, or the limit they break (checked without a request). */
export function checkNewTeam(name: string, description: string): { name: string; description: string } | TeamError {
  const trimmedName = name.trim();
  const trimmedDescription = description.trim();
  if (trimmedName === '') return { code: 'nameRequired' };
  if (trimmedName.length > TEAM_NAME_MAX) return { code: 'nameTooLong', max: TEAM_NAME_MAX };
  if (trimmedDescription.length > TEAM_DESCRIPTION_MAX) return { code: 'descriptionTooLong', max: TEAM_DESCRIPTION_MAX };
  return { name: trimmedName, description: trimmedDescription };
}

/** Creates the team; answers the new team, or the team error of the refusal. */
export async function createTeam(
  fields: { name: string; description: string },
  client: QuarlentAuthClient = authClient,
): Promise<TeamSummary | TeamError> {
  // The description is the service's own field, which the client's types do not know.
  const body = (fields.description === '' ? { name: fields.name } : { name: fields.name, description: fields.description }) as { name: string };
  let answer: { data: unknown; error: ServiceRefusal | null };
  try {
    answer = await client.organization.createTeam(body);
  } catch {
    return { code: 'createFailed' };
  }
  const team = answer.error ? null : readTeamSummary(answer.data);
  if (team !== null) return team;
  const message = answer.error?.message ?? '';
  if (message.toLowerCase().includes('already exists')) return { code: 'duplicate' };
  return refusalError(answer.error, 'createFailed');
}

/** Adds or removes the member; answers null, or the team error of the refusal. */
export async function changeTeamMembership(
  change: 'add' | 'remove',
  teamId: string,
  userId: string,
  client: QuarlentAuthClient = authClient,
): Promise<TeamError | null> {
  const fallback: TeamErrorCode = change === 'add' ? 'unavailablePerson' : 'removeFailed';
  try {
    const { error } =
      change === 'add' ? await client.organization.addTeamMember({ teamId, userId }) : await client.organization.removeTeamMember({ teamId, userId });
    return error ? refusalError(error, fallback) : null;
  } catch {
    return { code: fallback };
  }
}

/** The directory's selection after a load: the selected team while listed, else the first, else none. */
export function keptSelection(teams: readonly TeamSummary[], selectedId: string | null): string | null {
  if (selectedId !== null && teams.some((team) => team.id === selectedId)) return selectedId;
  return teams[0]?.id ?? null;
}
