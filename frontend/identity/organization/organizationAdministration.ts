// The organization's administration through the sign-in service: rename, default language,
// invitations and role changes, and the pure rules the two organization pages draw with.
import { ApiRequestError, normalizeApiError, type ApiErrorInfo } from '../../platform/api';
import { SUPPORTED_LANGUAGES, isErrorCode, isSupportedLanguage, type UiLanguage } from '../../platform/i18n';
import { authClient, type QuarlentAuthClient } from '../auth/authClient';
import type { Organization, OrganizationMember } from '../auth/authStores';
import { isAdminRole } from '../auth/organizationRoles';

/** The select's value for an organization without a default language (sent as null). */
export const ORGANIZATION_LANGUAGE_NONE = 'none';
export type OrganizationLanguageValue = UiLanguage | typeof ORGANIZATION_LANGUAGE_NONE;
export const ORGANIZATION_LANGUAGE_VALUES: readonly OrganizationLanguageValue[] = [ORGANIZATION_LANGUAGE_NONE, ...SUPPORTED_LANGUAGES];

/** The roles a role change offers. */
export type MemberRoleChoice = 'admin' | 'member';

/** A refusal of the sign-in service that carries the text it gave, if any. */
export class OrganizationUpdateRefused extends Error {
  override readonly name = 'OrganizationUpdateRefused';
}

interface ServiceError {
  message?: string;
  code?: string;
}

/** Renames the organization; rejects with the service's message when it refuses. */
export async function renameOrganization(organizationId: string, name: string, client: QuarlentAuthClient = authClient): Promise<void> {
  const { error } = await client.organization.update({ data: { name }, organizationId });
  if (error) throw new OrganizationUpdateRefused(error.message ?? '');
}

/** Sets the organization's default language (null for none); rejects when the service refuses. */
export async function saveOrganizationLanguage(
  organizationId: string,
  value: OrganizationLanguageValue,
  client: QuarlentAuthClient = authClient,
): Promise<void> {
  const defaultLocale = value === ORGANIZATION_LANGUAGE_NONE ? null : value;
  // The organization's own field, which the client's types do not know.
  const data = { defaultLocale } as unknown as { name: string };
  const { error } = await client.organization.update({ data, organizationId });
  if (error) throw new OrganizationUpdateRefused(error.message ?? '');
}

/** The `ApiErrorInfo` of a refused invitation: its code when the error texts know it, else INVITATION_SEND_FAILED. */
export function invitationErrorInfo(error: unknown): ApiErrorInfo {
  const info = normalizeApiError(error);
  return isErrorCode(info.code) && info.code !== 'UNKNOWN' ? info : { code: 'INVITATION_SEND_FAILED' };
}

/** Invites the address as a member, sending a pending invitation again; a refusal raises `ApiRequestError`. */
export async function inviteMember(organizationId: string, email: string, client: QuarlentAuthClient = authClient): Promise<void> {
  let refusal: ServiceError | null;
  try {
    ({ error: refusal } = await client.organization.inviteMember({ email, role: 'member', organizationId, resend: true }));
  } catch (failure) {
    throw new ApiRequestError(invitationErrorInfo(failure));
  }
  if (refusal) throw new ApiRequestError(invitationErrorInfo(refusal));
}

/** Gives the member the role; any refusal raises `ApiRequestError` with MEMBER_CHANGE_FAILED. */
export async function changeMemberRole(
  organizationId: string,
  memberId: string,
  role: MemberRoleChoice,
  client: QuarlentAuthClient = authClient,
): Promise<void> {
  const { error } = await client.organization.updateMemberRole({ memberId, role, organizationId });
  if (error) throw new ApiRequestError({ code: 'MEMBER_CHANGE_FAILED' });
}

/** A failed member change as the page keeps it: an `ApiRequestError`'s info, else MEMBER_CHANGE_FAILED. */
export function memberChangeErrorInfo(error: unknown): ApiErrorInfo {
  return error instanceof ApiRequestError ? error.info : { code: 'MEMBER_CHANGE_FAILED' };
}

/** The select's value for the organization's default language. */
export function organizationLanguageValue(defaultLocale: string | null | undefined): OrganizationLanguageValue {
  return defaultLocale && isSupportedLanguage(defaultLocale) ? defaultLocale : ORGANIZATION_LANGUAGE_NONE;
}

/** True when choosing the value asks for a save: a known value other than the current one. */
export function isOrganizationLanguageChange(value: string, current: OrganizationLanguageValue): value is OrganizationLanguageValue {
  return value !== current && (value === ORGANIZATION_LANGUAGE_NONE || isSupportedLanguage(value));
}

/** The signed-in user's entry among the organization's members. */
export function ownMemberOf(organization: Organization | null, userId: string | undefined): OrganizationMember | null {
  if (!organization || !userId) return null;
  return organization.members.find((member) => member.userId === userId) ?? null;
}

/** Two letters for a member's avatar: from the name, else the address, else "?". */
export function memberInitials(member: Pick<OrganizationMember, 'user'>): string {
  const source = member.user.name?.trim() || member.user.email?.trim() || '';
  const parts = source.split(/[\s@]+/u).filter((part) => part !== '');
  const letters = parts
    .slice(0, 2)
    .map((part) => Array.from(part)[0] ?? '')
    .join('')
    .toUpperCase();
  return letters === '' ? '?' : letters;
}

/** The members whose name or address holds the trimmed query, compared in lower case; all for an empty query. */
export function filterMembers<Member extends Pick<OrganizationMember, 'user'>>(members: readonly Member[], query: string, locale?: string): Member[] {
  const needle = query.trim().toLocaleLowerCase(locale);
  if (needle === '') return [...members];
  return members.filter((member) =>
    [member.user.name ?? '', member.user.email ?? ''].some((text) => text.toLocaleLowerCase(locale).includes(needle)),
  );
}

/** The role a member's select shows. */
export function memberRoleChoice(role: string): MemberRoleChoice {
  return isAdminRole(role) ? 'admin' : 'member';
}

/** The member user ids sorted and joined by commas: the sign-in methods are read again only when this changes. */
export function memberIdsKey(organization: Organization | null): string {
  return (organization?.members ?? [])
    .map((member) => member.userId)
    .sort()
    .join(',');
}
