// A project's assets inside the real shell, driven through WebKitWebDriver: each card draws its
// image from bytes fetched with the bearer token (a blob: address, never the content address,
// which carries no session inside the shell), and deleting an asset takes its card away.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { gradientPng } from '../support/documentFixtures';
import { API_URL, forgetStoredToken, startDesktopWorld, storeNewOwnerSession, waitFor, type DesktopWorld } from './support/desktopWorld';
import { SHELL_UNDER_TEST } from './support/shellUnderTest';
import { addressesStartingWith, goInClient, startDrivenShell, type DrivenShell } from './support/webDriver';

// Each card's path with its image's natural width and src, once every card's image has loaded.
const CARDS_SCRIPT = `
  return [...document.querySelectorAll('[data-testid="project-asset-card"]')].map((card) => {
    const image = card.querySelector('img');
    return { path: card.dataset.path, width: image && image.complete ? image.naturalWidth : 0, src: image ? image.getAttribute('src') : null };
  });`;

interface DrawnCard {
  path: string;
  width: number;
  src: string | null;
}

describe.skipIf(SHELL_UNDER_TEST === '')('the project assets in the shell', () => {
  let world: DesktopWorld;
  let shell: DrivenShell | null = null;
  let token = '';
  let projectId = '';

  beforeAll(async () => {
    world = await startDesktopWorld();
    const owner = await storeNewOwnerSession(world.api);
    token = owner.token;
    projectId = world.api.projects.add({ organizationId: owner.organizationId, name: 'Month-end close' }).id;
    world.api.projectClones.addAssets(projectId, ['assets/logo.png', 'assets/chart.png']);
    // Pictures of different widths, so that each card is seen drawing its own bytes.
    const [logo, chart] = world.api.projectClones.assets.get(projectId) ?? [];
    if (logo === undefined || chart === undefined) throw new Error('the assets were not added');
    logo.content = gradientPng(120, 80);
    chart.content = gradientPng(300, 200);
  });
  afterAll(async () => {
    await shell?.close();
    await world.close();
    await forgetStoredToken();
  });

  it('draws each image from bytes fetched with the bearer token, and deleting an asset removes its card', async () => {
    shell = await startDrivenShell(world.shellEnvironment);
    const driven = shell;
    await shell.waitForElement('[data-testid="sidebar"]', 'css selector', 60_000);
    await goInClient(driven, `/projects/${projectId}?tab=assets`);
    await shell.waitForElement('[data-testid="project-assets-list"]', 'css selector', 60_000);

    const cards = await waitFor(
      () => driven.execute<DrawnCard[]>(CARDS_SCRIPT).then((found) => (found.length === 2 && found.every((card) => card.width > 0) ? found : null)),
      'both cards to draw their images',
      60_000,
    );
    expect(cards.map(({ path, width }) => ({ path, width }))).toEqual([
      { path: 'assets/logo.png', width: 120 },
      { path: 'assets/chart.png', width: 300 },
    ]);
    for (const card of cards) expect(card.src).toMatch(/^blob:/);
    expect(await addressesStartingWith(driven, API_URL)).toEqual([]);
    const [logo, chart] = world.api.projectClones.assets.get(projectId) ?? [];
    for (const asset of [logo, chart]) {
      const reads = world.api.requests.filter((request) => request.path === `/projects/${projectId}/assets/${asset?.id ?? ''}/content`);
      expect(reads.length).toBeGreaterThan(0);
      for (const read of reads) expect(read).toMatchObject({ method: 'GET', authorization: `Bearer ${token}`, cookie: null });
    }

    await shell.clickElement('[data-testid="project-asset-card"][data-path="assets/logo.png"] button[aria-label*="assets/logo.png"]');
    await shell.clickElement('//*[@data-testid="project-asset-delete-dialog"]//button[normalize-space(.)="Delete"]', 'xpath');
    const left = await waitFor(
      () => driven.execute<DrawnCard[]>(CARDS_SCRIPT).then((found) => (found.length === 1 ? found : null)),
      'the deleted card to go',
    );
    expect(left.map((card) => card.path)).toEqual(['assets/chart.png']);
    expect(world.api.projectClones.assets.get(projectId)?.map((asset) => asset.path)).toEqual(['assets/chart.png']);
    expect(world.api.requests.filter((request) => request.method === 'DELETE' && request.path === `/projects/${projectId}/assets/${logo?.id ?? ''}`)).toMatchObject([
      { authorization: `Bearer ${token}` },
    ]);
  });
});
