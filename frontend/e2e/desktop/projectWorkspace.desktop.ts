// A project's automations inside the real shell, driven through WebKitWebDriver: with the sidebar
// hidden the tab strip starts with the window controls' spacer and the window's Back, which steps
// back to the surface shown before; the workspace fills the page's area, not the whole window.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { forgetStoredToken, startDesktopWorld, storeToken, waitFor, type DesktopWorld } from './support/desktopWorld';
import { SHELL_UNDER_TEST } from './support/shellUnderTest';
import { startDrivenShell, type DrivenShell } from './support/webDriver';


describe.skipIf(SHELL_UNDER_TEST === '')('the project workspace in the shell', () => {
  let world: DesktopWorld;
  let shell: DrivenShell | null = null;
  let projectId = '';
  let automations: string[] = [];

  beforeAll(async () => {
    world = await startDesktopWorld();
    const organization = world.api.addOrganization({ name: 'Northwind Finance' });
    const user = world.api.addUser({ name: 'Ada Lovelace' });
    world.api.auth.addMember(organization.id, user.id, 'owner');
    const project = world.api.projects.add({ organizationId: organization.id, name: 'Month-end close' });
    projectId = project.id;
    automations = ['Reconcile banks', 'Accrue expenses'].map((name) => world.api.projectAutomations.addAutomation(project.id, { name }).id);
    await forgetStoredToken();
    await storeToken(world.api.startSession(user.id, organization.id));
  });
  afterAll(async () => {
    await shell?.close();
    await world.close();
    await forgetStoredToken();
  });

  it('starts the strip with the spacer and Back while the sidebar is hidden, and Back returns to the surface before', async () => {
    shell = await startDrivenShell(world.shellEnvironment);
    const driven = shell;
    const search = () => driven.execute<string>('return decodeURIComponent(location.search)');
    // The router follows the history's own navigation, as a link inside the client would go.
    const go = (path: string) => driven.execute<null>('history.pushState(null, "", arguments[0]); dispatchEvent(new PopStateEvent("popstate")); return null;', path);
    await shell.waitForElement('[data-testid="sidebar"]', 'css selector', 60_000);

    const [first = '', second = ''] = automations;
    await go(`/projects/${projectId}?surface=automation:${first}`);
    await shell.waitForElement(`[data-testid="contextual-tab-automation-${first}"][aria-selected="true"]`);
    await go(`/projects/${projectId}?surface=automation:${second}`);
    await shell.waitForElement(`[data-testid="contextual-tab-automation-${second}"][aria-selected="true"]`);
    // An automation opens in the resource workspace, which leaves the sidebar as it was: the person hides it.
    await shell.clickElement('[data-testid="sidebar"] [data-testid="sidebar-collapse-button"]');
    await shell.waitForElement('[data-slot="surface-tab-strip"] [data-testid="desktop-traffic-lights-spacer"]');
    const leading = await shell.execute<string[]>(
      'return [...document.querySelector(\'[data-slot="surface-tab-strip"]\').querySelectorAll("[data-testid]")].slice(0, 4).map((element) => element.dataset.testid)',
    );
    expect(leading.slice(0, 2)).toEqual(['desktop-traffic-lights-spacer', 'sidebar-titlebar-nav']);
    expect(leading).toContain('window-nav-back');

    // The workspace fills the page's area below the window's top, not the window's height.
    const fits = await shell.execute<{ band: number; area: number; bottom: number; window: number }>(
      'const band = document.querySelector(\'[data-testid="map-band"]\'); const area = band.parentElement.getBoundingClientRect(); const box = band.getBoundingClientRect(); return { band: box.height, area: area.height, bottom: box.bottom, window: innerHeight };',
    );
    expect(fits.band).toBe(fits.area);
    expect(fits.bottom).toBeLessThanOrEqual(fits.window);

    await shell.clickElement('[data-slot="surface-tab-strip"] [data-testid="window-nav-back"]');
    await waitFor(async () => ((await search()).includes(`surface=automation:${first}`) ? true : null), 'the step back to the first automation');
    await shell.waitForElement(`[data-testid="contextual-tab-automation-${first}"][aria-selected="true"]`);
  });
});
