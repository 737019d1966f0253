// The settings frame's navigation for the signed-in user, against the fake server: which entries
// show for which role, and which are links.
import { screen, waitFor, within } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { renderPageAt, setUpPageWorld, signIn } from '../../testing/pageWorld';
import { currentAuthSession } from '../auth/authStores';
import { refetchActiveOrganization } from '../auth/organizationChanged';
import { SettingsShell } from './SettingsShell';
import type { SettingsNavId } from './settingsNavigation';

const world = setUpPageWorld();

/** Each entry's label, "(current)" for the current one and "(text)" for one that is not a link. */
function navigationEntries(): string[] {
  const navigation = screen.getByRole('navigation', { name: 'Settings' });
  return [...navigation.querySelectorAll('[data-slot="settings-nav-item"]')].map((item) => {
    const label = item.textContent;
    if (item.getAttribute('aria-current') === 'page') return `${label} (current)`;
    return item instanceof HTMLAnchorElement ? label : `${label} (text)`;
  });
}

const PERSONAL = ['General', 'Appearance', 'Notifications', 'Personalization', 'Prompts', 'Skills', 'Security'];
const EVERY_MEMBER = ['General', 'Members', 'Teams'];
const MEMBER_VIEW = [...EVERY_MEMBER, 'Models & AI', 'MCP & connections (text)'];
const ADMIN_VIEW = [...MEMBER_VIEW, 'Usage', 'Activity'];
const ADMIN_WITH_ROLES_VIEW = [...EVERY_MEMBER, 'Project roles', 'Models & AI', 'MCP & connections (text)', 'Usage', 'Activity'];

interface NavigationCase {
  name: string;
  role: string;
  customRoles?: boolean;
  /** The user has no entry in the organization's member list. */
  notAMember?: boolean;
  /** No organization is active in the session. */
  noActiveOrganization?: boolean;
  current: SettingsNavId;
  heading: string;
  personal: string[];
  organization: string[];
}

const CASES: NavigationCase[] = [
  {
    name: 'an admin without custom roles',
    role: 'admin',
    current: 'personal',
    heading: 'Organization — Acme',
    personal: ['General (current)', ...PERSONAL.slice(1)],
    organization: ADMIN_VIEW,
  },
  {
    name: 'an admin with custom roles',
    role: 'admin',
    customRoles: true,
    current: 'roles',
    heading: 'Organization — Acme',
    personal: PERSONAL,
    organization: ADMIN_WITH_ROLES_VIEW.map((label) => (label === 'Project roles' ? 'Project roles (current)' : label)),
  },
  {
    name: 'a member, with custom roles on',
    role: 'member',
    customRoles: true,
    current: 'members',
    heading: 'Organization — Acme',
    personal: PERSONAL,
    organization: MEMBER_VIEW.map((label) => (label === 'Members' ? 'Members (current)' : label)),
  },
  {
    name: 'an owner whose role text lists a further role',
    role: 'owner,member',
    current: 'usage',
    heading: 'Organization — Acme',
    personal: PERSONAL,
    organization: ADMIN_VIEW.map((label) => (label === 'Usage' ? 'Usage (current)' : label)),
  },
  {
    name: 'a member whose role text lists admin second',
    role: 'member,admin',
    current: 'appearance',
    heading: 'Organization — Acme',
    personal: PERSONAL.map((label) => (label === 'Appearance' ? 'Appearance (current)' : label)),
    organization: MEMBER_VIEW,
  },
  {
    name: 'a user without a member entry',
    role: 'owner',
    notAMember: true,
    current: 'prompts',
    heading: 'Organization — Acme',
    personal: PERSONAL.map((label) => (label === 'Prompts' ? 'Prompts (current)' : label)),
    organization: MEMBER_VIEW,
  },
  {
    name: 'an owner without an active organization',
    role: 'owner',
    noActiveOrganization: true,
    current: 'organization',
    heading: 'Organization — No organization',
    personal: PERSONAL,
    organization: ['General (current)', ...MEMBER_VIEW.slice(1)],
  },
];

describe('settings navigation', () => {
  it.each(CASES)('shows $name the entries of their role', async ({ role, customRoles, notAMember, noActiveOrganization, current, heading, personal, organization }) => {
    const { organizations } = signIn(world, { organizations: [{ name: 'Acme', role }], ...(noActiveOrganization ? {} : { active: 0 }) });
    const organizationId = organizations[0]?.id ?? '';
    if (customRoles) world.server.auth.customRolesEnabled.add(organizationId);
    if (notAMember) world.server.auth.members.splice(0);
    // The session gate reads the active organization before a settings page shows; here the test does.
    await refetchActiveOrganization();
    renderPageAt(<SettingsShell current={current} />, '/settings');

    // Both the session and the organization have been read before the entries are read.
    expect(await screen.findByRole('heading', { name: heading })).toBeInTheDocument();
    await waitFor(() => expect(currentAuthSession().data?.user.id).toBe('user-1'));
    await waitFor(() => expect(navigationEntries()).toEqual([...personal, ...organization]));
    expect(screen.getByRole('list', { name: 'Personal' }).children).toHaveLength(personal.length);
    expect(screen.getByRole('list', { name: heading }).children).toHaveLength(organization.length);
  });

  it('leads back to the projects and takes the width the workspace sidebar was left at', async () => {
    localStorage.setItem('qnt.workspace.sidebarWidth', '1000');
    signIn(world, { organizations: [{ name: 'Acme' }], active: 0 });
    renderPageAt(<SettingsShell current="security" />, '/settings/security');
    expect(await screen.findByRole('link', { name: 'Back to the application' })).toHaveAttribute('href', '/projects');
    const sidebar = screen.getByRole('navigation', { name: 'Settings' }).closest('aside');
    expect(sidebar?.style.getPropertyValue('--settings-sidebar-width')).toBe('400px');
    const personal = screen.getByRole('list', { name: 'Personal' });
    expect(within(personal).getByRole('link', { name: 'Appearance' })).toHaveAttribute('href', '/settings/appearance');
    expect(within(personal).queryByRole('link', { name: 'Security' })).toBeNull();
    localStorage.removeItem('qnt.workspace.sidebarWidth');
  });
});
