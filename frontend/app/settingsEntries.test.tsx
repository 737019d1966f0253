// A settings entry that a subsystem adds to the app's list: the navigation shows it at its place
// for whom its rule admits, with nothing of identity changed (the entry lives in this test). And
// the list's code failing to load: the navigation says so, the page stays.
import { screen, waitFor } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { IdentityPartsContext, type SettingsEntry } from '../identity';
import { renderRoutesAt, setUpPageWorld, signIn } from '../testing/pageWorld';
import { AppRoutes } from './AppRoutes';
import { IDENTITY_PARTS } from './identityParts';
import { SETTINGS_ENTRIES } from './settingsEntries';

const world = setUpPageWorld();

function MadeUpIcon(props: { 'aria-hidden'?: boolean | 'true' | 'false' }) {
  return <svg data-testid="made-up-icon" {...props} />;
}

const MADE_UP_ENTRY: SettingsEntry = {
  id: 'made-up',
  group: 'organization',
  order: 75,
  icon: MadeUpIcon,
  label: () => 'Made-up ledger',
  path: '/settings/made-up',
  visible: ({ isAdmin }) => isAdmin,
};

/** The app's parts, with the made-up entry added to its list of settings entries. */
const PARTS_WITH_THE_ENTRY = { ...IDENTITY_PARTS, loadSettingsEntries: () => Promise.resolve([...SETTINGS_ENTRIES, MADE_UP_ENTRY]) };

const MEMBER_VIEW = ['General', 'Members', 'Teams', 'Models & AI', 'MCP & connections'];

describe('a settings entry an owner registers', () => {
  it.each([
    { name: 'an admin sees it at its order, between Usage and Activity', role: 'admin', organization: [...MEMBER_VIEW, 'Usage', 'Made-up ledger', 'Activity'] },
    { name: 'an owner counts as an admin', role: 'owner,member', organization: [...MEMBER_VIEW, 'Usage', 'Made-up ledger', 'Activity'] },
    { name: 'a member does not see it', role: 'member', organization: MEMBER_VIEW },
  ])('$name', async ({ role, organization }) => {
    signIn(world, { organizations: [{ name: 'Acme', role }], active: 0 });
    renderRoutesAt(
      '/settings',
      <IdentityPartsContext.Provider value={PARTS_WITH_THE_ENTRY}>
        <AppRoutes />
      </IdentityPartsContext.Provider>,
    );

    // The session gate has read the session and the organization, and so the role, once the page shows.
    expect(await screen.findByRole('heading', { name: 'General', level: 1 })).toBeInTheDocument();
    const list = await screen.findByRole('list', { name: 'Organization — Acme' });
    await waitFor(() => expect([...list.children].map((item) => item.textContent)).toEqual(organization));
    const shown = organization.includes('Made-up ledger');
    expect(screen.queryByRole('link', { name: 'Made-up ledger' })?.getAttribute('href') ?? null).toBe(shown ? '/settings/made-up' : null);
    expect(screen.queryByTestId('made-up-icon')?.getAttribute('aria-hidden') ?? null).toBe(shown ? 'true' : null);
  });

  it('says in its place that the entries could not be loaded, keeps the page, and loads them on the next visit', async () => {
    // React reports the failure the boundary catches.
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    signIn(world, { organizations: [{ name: 'Acme' }], active: 0 });
    let loads = 0;
    const parts = {
      ...IDENTITY_PARTS,
      loadSettingsEntries: () => {
        loads += 1;
        return loads === 1 ? Promise.reject(new Error('Failed to fetch dynamically imported module: settingsEntries.js')) : Promise.resolve(SETTINGS_ENTRIES);
      },
    };
    const renderSettings = () =>
      renderRoutesAt(
        '/settings',
        <IdentityPartsContext.Provider value={parts}>
          <AppRoutes />
        </IdentityPartsContext.Provider>,
      );

    const first = renderSettings();
    const notice = await screen.findByTestId('on-demand-load-failed');
    expect(notice.closest('aside')).not.toBeNull();
    expect(notice).toHaveTextContent('This part of the page could not be loaded');
    expect(screen.getByRole('heading', { name: 'General', level: 1 })).toBeInTheDocument();
    first.unmount();

    renderSettings();
    expect(await screen.findByRole('link', { name: 'Appearance' })).toHaveAttribute('href', '/settings/appearance');
    expect(screen.queryByTestId('on-demand-load-failed')).toBeNull();
    expect(loads).toBe(2);
  });
});
