// Reading organization role texts, and the small texts that tell organizations apart.
import type { OrganizationMembership, OrganizationSummary } from './authStores';

export type RoleLabel = 'Admin' | 'Member';

/** Labels for the two roles that have one (an owner reads as an administrator). */
export interface RoleLabels {
  admin: string;
  member: string;
}

/** The role that counts: the first name of the role text, trimmed and in lower case. */
export function primaryRole(role: string | null | undefined): string {
  return (role ?? '').split(',')[0]?.trim().toLowerCase() ?? '';
}

/** True when the role text makes an administrator ("owner" or "admin" first). */
export function isAdminRole(role: string | null | undefined): boolean {
  const first = primaryRole(role);
  return first === 'owner' || first === 'admin';
}

/** "—" for no role, "Admin" or "Member" for the known roles, any other text unchanged. */
export function roleLabel(role: string | null | undefined): string {
  if (!role) return '—';
  if (isAdminRole(role)) return 'Admin';
  if (primaryRole(role) === 'member') return 'Member';
  return role;
}

/** Organization id to the user's role text. */
export function organizationRoleMap(memberships: readonly OrganizationMembership[]): Map<string, string> {
  return new Map(memberships.map((membership) => [membership.id, membership.role]));
}

function sameName(a: string, b: string): boolean {
  // Letter case and surrounding blanks do not tell names apart; accents do.
  return a.trim().localeCompare(b.trim(), undefined, { sensitivity: 'accent' }) === 0;
}

/**
 * The line under an organization's name: the label of the user's role there (admin and member
 * have labels; others none) and the slug when another organization of the list bears the same name.
 */
export function organizationSubtitle(
  organization: OrganizationSummary,
  organizations: readonly OrganizationSummary[],
  role: string | null | undefined,
  labels: RoleLabels,
): string {
  const parts: string[] = [];
  const first = primaryRole(role);
  if (first === 'admin') parts.push(labels.admin);
  else if (first === 'member') parts.push(labels.member);
  const namesake = organizations.some((other) => other.id !== organization.id && sameName(other.name, organization.name));
  if (namesake && organization.slug) parts.push(organization.slug);
  return parts.join(' · ');
}

/** Two letters for a badge: "--" without a word, the first two characters of one word, else two initials. */
export function initialsOf(name: string): string {
  const words = name.trim().split(/\s+/).filter(Boolean);
  if (words.length === 0) return '--';
  if (words.length === 1) return Array.from(words[0] ?? '').slice(0, 2).join('').toUpperCase();
  return `${Array.from(words[0] ?? '')[0] ?? ''}${Array.from(words[1] ?? '')[0] ?? ''}`.toUpperCase();
}
