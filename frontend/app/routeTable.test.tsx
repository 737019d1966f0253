import { screen, waitFor } from '@testing-library/react';
import { matchRoutes, type RouteObject } from 'react-router';
import { describe, expect, it } from 'vitest';
import type { SettingsNavId } from '../identity/contracts';
import { APP_ROUTES } from './routeTable';
import { renderRoutesAt, setUpPageWorld, signIn } from '../testing/pageWorld';
import { hasStandIn } from '../testing/standIns';

const world = setUpPageWorld();

interface RouteCase {
  address: string;
  signedIn: boolean;
  /** The heading of the page that shows, the name of the stand-in that shows in its place, or the page's test id. */
  page?: string | RegExp | { testId: string };
  /** The settings page's navigation identifier, which the settings frame marks current. */
  settings?: SettingsNavId;
  /** Where the address ends, when a redirect changes it. */
  endsAt?: string;
  /** The alert of a page that shows nothing else. */
  alert?: string;
}

const NOT_FOUND = 'Page not found';
/** The new chat's rotating headline, on whichever word it stands. */
const NEW_CHAT = /^What do you want to \w+ today\?$/;

const CASES: RouteCase[] = [
  // Open pages.
  // Without an outside driver's request, the snapshot page only says that the view is unavailable.
  { address: '/__surface_snapshot', signedIn: false, alert: 'Vista no disponible.' },
  { address: '/desktop-login?port=1&state=s&challenge=c', signedIn: false, page: 'Sign in to Quarlent desktop' },
  { address: '/login', signedIn: false, page: 'Sign in' },
  { address: '/sign-up', signedIn: false, page: 'Create your account' },
  // With nothing to verify, the verification page sends the visitor on to sign-up.
  { address: '/verify-email', signedIn: false, page: 'Create your account', endsAt: '/sign-up' },
  { address: '/accept-invitation/inv-1', signedIn: false, page: 'Invitation to an organization' },
  { address: '/docs/automation-sdk', signedIn: false, page: 'AutomationSdkPage' },
  { address: '/s/shared-app', signedIn: false, page: 'SharedAppPage' },
  { address: '/d/shared-artifact', signedIn: false, page: 'Page not found' },
  // Letter case does not matter.
  { address: '/LOGIN', signedIn: false, page: 'Sign in' },
  { address: '/Docs/Automation-SDK', signedIn: false, page: 'AutomationSdkPage' },
  // Legacy addresses.
  { address: '/crear-cuenta', signedIn: false, page: 'Create your account', endsAt: '/sign-up' },
  // The old link to a project's conversation ends on the chat's page (no chat 42 exists).
  { address: '/proyectos/p1?hilo=42', signedIn: true, page: 'This chat could not be opened.', endsAt: '/chats/42' },
  { address: '/proyectos/p1?hilo=42&x=1#top', signedIn: true, page: 'This chat could not be opened.', endsAt: '/chats/42?x=1#top' },
  { address: '/chat/nuevo?hilo=1&thread=2', signedIn: true, page: NEW_CHAT, endsAt: '/chat/new?thread=2' },
  { address: '/chat/nuevo?hilo=1&hilo=2', signedIn: true, page: NEW_CHAT, endsAt: '/chat/new?thread=1' },
  { address: '/Proyectos', signedIn: true, page: 'Projects', endsAt: '/projects' },
  { address: '/PROYECTOS/a%20b', signedIn: true, page: { testId: 'project-hub' }, endsAt: '/projects/a%20b' },
  // The landing path.
  { address: '/', signedIn: true, page: NEW_CHAT, endsAt: '/chat/new' },
  { address: '/?tab=1', signedIn: true, page: NEW_CHAT, endsAt: '/chat/new' },
  // Pages behind the session gate.
  { address: '/organizations/select', signedIn: true, page: 'Choose an organization' },
  { address: '/settings', signedIn: true, page: 'General', settings: 'personal' },
  { address: '/settings/appearance', signedIn: true, page: 'Appearance', settings: 'appearance' },
  { address: '/settings/security', signedIn: true, page: 'Security', settings: 'security' },
  // Settings pages not built yet show the settings frame with their entry current.
  { address: '/settings/notifications', signedIn: true, settings: 'notifications' },
  { address: '/settings/personalization', signedIn: true, settings: 'personalization' },
  { address: '/settings/prompts', signedIn: true, settings: 'prompts' },
  { address: '/settings/skills?skill=s1', signedIn: true, settings: 'skills' },
  { address: '/settings/models', signedIn: true, settings: 'models' },
  { address: '/settings/organization/members', signedIn: true, settings: 'members' },
  { address: '/settings/organization/roles', signedIn: true, settings: 'roles' },
  { address: '/settings/organization/teams', signedIn: true, settings: 'teams' },
  { address: '/settings/organization', signedIn: true, settings: 'organization' },
  { address: '/settings/usage', signedIn: true, settings: 'usage' },
  { address: '/settings/activity', signedIn: true, settings: 'activity' },
  // Pages of the signed-in area.
  { address: '/chat/new', signedIn: true, page: NEW_CHAT },
  // No chat c1 exists: the page says it cannot open it.
  { address: '/chats/c1', signedIn: true, page: 'This chat could not be opened.' },
  { address: '/sessions', signedIn: true, page: 'Sessions' },
  { address: '/scheduled', signedIn: true, page: 'ScheduledPage' },
  { address: '/scheduled/sch-1', signedIn: true, page: 'ScheduledItemPage' },
  { address: '/projects', signedIn: true, page: 'Projects' },
  { address: '/projects/p1', signedIn: true, page: { testId: 'project-hub' } },
  { address: '/projects/p1/automations/a1', signedIn: true, page: { testId: 'project-hub' } },
  { address: '/projects/p1/parameter-tables/t1', signedIn: true, page: 'ParameterTableEditorPage' },
  { address: '/projects/p/parameter-tables/new', signedIn: true, page: 'NewParameterTablePage' },
  { address: '/Projects/P/Parameter-Tables/NEW', signedIn: true, page: 'NewParameterTablePage' },
  { address: '/marketplaces', signedIn: true, page: 'MarketplacePage' },
  { address: '/connections', signedIn: true, page: 'ConnectionsPage' },
  { address: '/connections/mine', signedIn: true, page: 'MyConnectionsPage' },
  { address: '/marketplaces/integrations', signedIn: true, page: 'IntegrationsPage' },
  { address: '/marketplaces/integrations/mine', signedIn: true, page: 'MyIntegrationsPage' },
  { address: '/apps', signedIn: true, page: 'AppsListPage' },
  // An App's address names a resource: the resource workspace takes the page's place (its own test).
  { address: '/apps/app-1', signedIn: true },
  // Unknown addresses, signed out and in.
  { address: '/nothing-here', signedIn: false, page: NOT_FOUND },
  { address: '/projects/p1/unknown', signedIn: true, page: NOT_FOUND },
  { address: '/settings/organization/unknown', signedIn: false, page: NOT_FOUND },
];

/** The page's heading, or the stand-in of a page that later work builds (it shows no text). */
async function expectPage(page: string | RegExp | { testId: string }): Promise<void> {
  if (typeof page === 'object' && !(page instanceof RegExp)) {
    // The page may draw anew (loading, then loaded or failed): found whenever it shows.
    await waitFor(() => expect(screen.getByTestId(page.testId)).toBeInTheDocument());
    return;
  }
  await waitFor(() => {
    if (typeof page === 'string' && hasStandIn(page)) return;
    // The sidebar's section headings (such as "Projects") are not the page's.
    const headings = screen.queryAllByRole('heading', { name: page }).filter((heading) => heading.closest('[data-testid="sidebar"]') === null);
    expect(headings).toHaveLength(1);
  });
}

/**
 * A component's name as a developer writes it: two or more capitalised words run together
 * ("SessionInfoPanel"). No text of the client reads like that.
 */
const COMPONENT_NAME = /\b[A-Z][a-z0-9]+(?:[A-Z][a-z0-9]+)+\b/g;

/** The component names in the page's texts and labels, each text node read on its own. */
function componentNamesOnScreen(): string[] {
  const found: string[] = [];
  const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node !== null; node = walker.nextNode()) {
    if (node.parentElement?.closest('script, style') == null) found.push(...(node.textContent ?? '').match(COMPONENT_NAME) ?? []);
  }
  for (const element of document.body.querySelectorAll('[aria-label], [title], [placeholder], [alt]')) {
    for (const name of ['aria-label', 'title', 'placeholder', 'alt']) found.push(...(element.getAttribute(name) ?? '').match(COMPONENT_NAME) ?? []);
  }
  return found;
}

describe('route table', () => {
  const shown = ({ page, settings, alert }: RouteCase) =>
    page === undefined ? (alert ?? `the settings frame at ${settings ?? ''}`) : typeof page === 'object' && !(page instanceof RegExp) ? page.testId : page;
  const named = CASES.map((routeCase) => ({ ...routeCase, shows: shown(routeCase) }));
  it.each(named)('$address shows $shows', async ({ address, signedIn, page, settings, endsAt, alert }) => {
    if (signedIn) signIn(world, { organizations: [{ name: 'Acme' }], active: 0 });
    renderRoutesAt(address);
    if (page !== undefined) await expectPage(page);
    if (alert !== undefined) expect(await screen.findByRole('alert')).toHaveTextContent(alert);
    if (settings !== undefined) {
      expect(await screen.findByRole('navigation', { name: 'Settings' })).toBeInTheDocument();
      expect(document.querySelector('[data-slot="settings-shell"]')).toHaveAttribute('data-current', settings);
    }
    await waitFor(() => {
      expect(screen.getByTestId('location')).toHaveTextContent(endsAt ?? address, { normalizeWhitespace: false });
    });
    // Stand-ins left for later work show nothing a user can read, never their own names.
    expect(componentNamesOnScreen()).toEqual([]);
    // No main landmark inside another: a page inside the signed-in layout has none of its own.
    expect(document.querySelectorAll('main main')).toHaveLength(0);
  });

  it('has a case for every registered path', () => {
    const registered = (routes: RouteObject[]): string[] =>
      routes.flatMap((route) => [...(route.path ? [route.path] : []), ...registered(route.children ?? [])]);
    const covered = new Set(
      CASES.map(({ address }) => matchRoutes(APP_ROUTES, address.split(/[?#]/)[0] ?? address)?.at(-1)?.route.path),
    );
    covered.add('/proyectos/:id');
    expect(registered(APP_ROUTES)).toHaveLength(47);
    expect(registered(APP_ROUTES).filter((path) => !covered.has(path))).toEqual([]);
  });

  it.each([
    { surface: 'documents', tab: 'Documents', shown: () => screen.queryByTestId('project-documents-surface') !== null },
    { surface: 'sources', tab: 'Sources', shown: () => screen.queryByTestId('session-sources-inventory') !== null },
  ])('shows no stand-in\'s name in a project chat with $tab open', async ({ surface, tab, shown }) => {
    const { organizations } = signIn(world, { organizations: [{ name: 'Acme' }], active: 0 });
    const organizationId = organizations[0]?.id ?? '';
    const project = world.server.projects.add({ organizationId, name: 'Close' });
    const chat = world.server.chats.add({ organizationId, projectId: project.id, title: 'Ledger', messages: [{ role: 'user', content: 'Open the ledger' }] });
    renderRoutesAt(`/chats/${chat.id}?surface=${surface}`);
    await screen.findByRole('tab', { name: tab, selected: true });
    await waitFor(() => expect(shown() && screen.queryByTestId('session-information-button') !== null).toBe(true));
    expect(componentNamesOnScreen()).toEqual([]);
  });

  it('offers a way back from the not-found page', async () => {
    renderRoutesAt('/nothing-here');
    expect(await screen.findByText('Error 404')).toBeInTheDocument();
    expect(screen.getByText('The address you opened does not match any application page.')).toBeInTheDocument();
    expect(screen.getByRole('link', { name: 'Back to my projects' })).toHaveAttribute('href', '/projects');
  });
});

describe('session guards', () => {
  it.each([
    { address: '/chats/c1', kind: 'signed-in area' },
    { address: '/settings/usage', kind: 'session gate' },
    { address: '/projects/p1?thread=4', kind: 'signed-in area' },
  ])('a signed-out visit to $address ($kind) goes to sign-in, without a next address', async ({ address }) => {
    renderRoutesAt(address);
    expect(await screen.findByRole('heading', { name: 'Sign in' })).toBeInTheDocument();
    expect(screen.getByTestId('location')).toHaveTextContent(/^\/login$/);
  });

  it('sends a session whose address must be verified to the verification page', async () => {
    signIn(world, { user: { emailVerified: false, verificationRequiredAt: '2026-01-01T00:00:00Z' } });
    renderRoutesAt('/settings');
    expect(await screen.findByRole('heading', { name: 'Check your email' })).toBeInTheDocument();
    expect(await screen.findByText('u•••@example.com')).toBeInTheDocument();
  });
});
