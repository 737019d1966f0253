// A project's assets in Chromium against the fake server, on "/projects/<id>?tab=assets": two
// images, a text file and an image too large dropped at once store the two images, skip the text
// and name the large one, a card's useAsset
// call is copied, an image is deleted, and every picture is fetched through the request function
// into a blob: address. The tab at two window sizes in both themes passes the accessibility
// check; its screenshots go to QUARLENT_SCREENSHOT_DIR or a new temporary folder.
import { mkdir, mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { seriousAccessibilityViolations } from './support/accessibility';
import { SCREENSHOT_LOOKS } from './support/screenshotLooks';
import { openSignedInPage, startWebClientWorld, type WebClientWorld } from './support/webClient';

const WALK_TIMEOUT_MS = 180_000;
/** A 16×16 PNG in one colour. */
const PICTURE = Buffer.from('iVBORw0KGgoAAAANSUhEUgAAABAAAAAQCAIAAACQkWg2AAAAFklEQVR4nGNwyztBEmIY1TCqYfhqAACDG3wQPyQlZgAAAABJRU5ErkJggg==', 'base64');

let world: WebClientWorld;
let screenshotDir: string;
let filesDir: string;

beforeAll(async () => {
  world = await startWebClientWorld();
  screenshotDir = process.env.QUARLENT_SCREENSHOT_DIR ?? (await mkdtemp(join(tmpdir(), 'quarlent-project-assets-')));
  await mkdir(screenshotDir, { recursive: true });
  filesDir = await mkdtemp(join(tmpdir(), 'quarlent-project-assets-files-'));
  console.log(`project assets screenshots: ${screenshotDir}`);
});
afterAll(async () => {
  await world.close();
  await rm(filesDir, { recursive: true, force: true });
});

function northwind(assets: readonly string[] = []) {
  const organization = world.api.addOrganization({ name: 'Northwind Finance' });
  const user = world.api.addUser({ email: `${crypto.randomUUID()}@example.com`, name: 'Ada Lovelace', locale: 'en' });
  world.api.auth.addMember(organization.id, user.id, 'owner');
  const project = world.api.projects.add({ organizationId: organization.id, ownerId: user.id, canManageAccess: true, name: 'Month-end close' });
  world.api.projectClones.addAssets(project.id, assets);
  return { token: world.api.startSession(user.id, organization.id), project };
}

/** Drops the files on the panel as the desktop's file manager would. */
async function dropFiles(page: Page, files: string[]): Promise<void> {
  const session = await page.context().newCDPSession(page);
  const box = await page.getByTestId('project-assets').boundingBox();
  const [x, y] = [(box?.x ?? 0) + 40, (box?.y ?? 0) + 80];
  for (const type of ['dragEnter', 'dragOver', 'drop'] as const) await session.send('Input.dispatchDragEvent', { type, x, y, data: { items: [], files, dragOperationsMask: 1 } });
}

const cardPaths = (page: Page) => page.getByTestId('project-asset-card').evaluateAll((cards) => cards.map((card) => card.getAttribute('data-path')));

describe('the assets tab', () => {
  it('stores dropped images, skips a text file, copies a useAsset call and deletes an image', { timeout: WALK_TIMEOUT_MS }, async () => {
    const { token, project } = northwind();
    const page = await openSignedInPage(world, token, `/projects/${project.id}?tab=assets`, { viewport: { width: 1440, height: 900 } });
    await page.context().grantPermissions(['clipboard-read', 'clipboard-write']);
    await page.getByText('No assets yet').waitFor();

    const logo = join(filesDir, 'logo.PNG');
    const photo = join(filesDir, 'photo.jpeg');
    const notes = join(filesDir, 'notes.txt');
    await writeFile(logo, PICTURE);
    await writeFile(photo, PICTURE);
    const big = join(filesDir, 'big.png');
    await writeFile(notes, 'not a picture');
    await writeFile(big, Buffer.concat([PICTURE, Buffer.alloc(4096)]));
    world.api.projectClones.maxAssetBytes = 2048;
    await dropFiles(page, [logo, photo, notes, big]);
    // The uploads run at once, so the server may store them in either order.
    await expect.poll(async () => (await cardPaths(page)).sort(), { timeout: 30_000 }).toEqual(['assets/logo.PNG', 'assets/photo.jpeg']);
    // The toasts may be drawn under the stack's newest, so they are counted rather than seen.
    await expect.poll(() => page.getByText('Assets accept PNG, JPEG, WEBP or GIF images.', { exact: true }).count(), { timeout: 30_000 }).toBeGreaterThan(0);
    await expect.poll(() => page.getByText('2 assets uploaded', { exact: true }).count(), { timeout: 30_000 }).toBeGreaterThan(0);
    expect(await page.getByText('big.png: This image is too large.', { exact: true }).count()).toBeGreaterThan(0);
    world.api.projectClones.maxAssetBytes = 5 * 1024 * 1024;

    // Each picture is shown from a blob: address, fetched through the request function.
    const logoCard = page.locator('[data-testid="project-asset-card"][data-path="assets/logo.PNG"]');
    await expect.poll(() => logoCard.getByRole('img', { name: 'logo.PNG' }).getAttribute('src'), { timeout: 30_000 }).toMatch(/^blob:/);

    await logoCard.getByRole('button', { name: 'Copy useAsset' }).click();
    await page.getByText('Copied', { exact: true }).waitFor();
    expect(await page.evaluate(() => navigator.clipboard.readText())).toBe('useAsset("assets/logo.PNG")');

    await page.getByRole('button', { name: 'Delete assets/photo.jpeg' }).click();
    const dialog = page.getByTestId('project-asset-delete-dialog');
    await dialog.getByRole('button', { name: 'Delete', exact: true }).click();
    await expect.poll(() => cardPaths(page), { timeout: 30_000 }).toEqual(['assets/logo.PNG']);
    await page.getByText('Asset deleted').waitFor();
    await page.context().close();
  });

  describe.each(SCREENSHOT_LOOKS)('in $colorScheme at $viewport.width x $viewport.height', (look) => {
    it('draws the cards, the empty state and the delete dialog, and passes the accessibility check', { timeout: WALK_TIMEOUT_MS }, async () => {
      const size = `${String(look.viewport.width)}x${String(look.viewport.height)}`;
      const { token, project } = northwind(['assets/logo.png', 'assets/brand/header-banner-wide.png', 'assets/icons/check.png', 'assets/chart.png']);
      const page = await openSignedInPage(world, token, `/projects/${project.id}?tab=assets`, look);
      await expect.poll(() => page.getByTestId('project-asset-card').locator('img[src^="blob:"]').count(), { timeout: 30_000 }).toBe(4);
      await page.screenshot({ path: join(screenshotDir, `assets-${size}-${look.colorScheme}.png`) });
      expect(await seriousAccessibilityViolations(page), 'assets').toEqual([]);

      await page.getByRole('button', { name: 'Delete assets/logo.png' }).click();
      await page.getByTestId('project-asset-delete-dialog').getByRole('button', { name: 'Cancel' }).waitFor();
      await page.screenshot({ path: join(screenshotDir, `assets-delete-${size}-${look.colorScheme}.png`) });
      expect(await seriousAccessibilityViolations(page), 'delete dialog').toEqual([]);
      await page.getByTestId('project-asset-delete-dialog').getByRole('button', { name: 'Cancel' }).click();
      await page.context().close();

      const empty = northwind();
      const emptyPage = await openSignedInPage(world, empty.token, `/projects/${empty.project.id}?tab=assets`, look);
      await emptyPage.getByText('No assets yet').waitFor();
      await emptyPage.screenshot({ path: join(screenshotDir, `assets-empty-${size}-${look.colorScheme}.png`) });
      expect(await seriousAccessibilityViolations(emptyPage), 'empty').toEqual([]);
      await emptyPage.context().close();
    });
  });
});
