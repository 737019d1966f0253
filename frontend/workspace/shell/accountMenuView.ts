// What the account menu shows, worked out from the session, the active organization and the
// member's organizations.
import { initialsOf, organizationSubtitle, type OrganizationMembership, type RoleLabels } from '../../identity/contracts';

export interface AccountMenuInput {
  user: { name?: string | null; email?: string | null } | null;
  activeOrganization: { id: string; name: string } | null;
  memberships: readonly OrganizationMembership[] | null;
}

export interface AccountMenuTexts extends RoleLabels {
  noOrganization: string;
  user: string;
}

export interface AccountMenuView {
  organizationLabel: string;
  userLabel: string;
  email: string;
  initials: string;
  organizationDetail: string;
}

export function accountMenuView({ user, activeOrganization, memberships }: AccountMenuInput, texts: AccountMenuTexts): AccountMenuView {
  const organizationLabel = activeOrganization?.name || texts.noOrganization;
  const entry = activeOrganization && memberships ? memberships.find((membership) => membership.id === activeOrganization.id) : undefined;
  return {
    organizationLabel,
    userLabel: user?.name || user?.email || texts.user,
    email: user?.email ?? '',
    initials: initialsOf(organizationLabel),
    organizationDetail: entry && memberships ? organizationSubtitle(entry, memberships, entry.role, texts) : '',
  };
}

export type ThemeOption = 'system' | 'light' | 'dark';

export const THEME_OPTIONS: readonly ThemeOption[] = ['system', 'light', 'dark'];

/** The option an arrow, Home or End key moves to, with wrap-around; null for any other key. */
export function themeOptionForKey(current: ThemeOption, key: string): ThemeOption | null {
  const index = THEME_OPTIONS.indexOf(current);
  const count = THEME_OPTIONS.length;
  switch (key) {
    case 'ArrowRight':
      return THEME_OPTIONS[(index + 1) % count] ?? null;
    case 'ArrowLeft':
      return THEME_OPTIONS[(index - 1 + count) % count] ?? null;
    case 'Home':
      return THEME_OPTIONS[0] ?? null;
    case 'End':
      return THEME_OPTIONS[count - 1] ?? null;
    default:
      return null;
  }
}
