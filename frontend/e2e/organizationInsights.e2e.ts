// The usage and activity pages and the personal statistics in Chromium against the fake server's
// HTTP server: an owner filters the activity log from its address, loads more, opens a detail and
// downloads the CSV; a day's bar on the usage chart opens that day by hour. Each page passes the
// accessibility check and is screenshot in both themes at two window sizes (to
// QUARLENT_SCREENSHOT_DIR, or a new temporary folder).
import { mkdir, mkdtemp, readFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { seriousAccessibilityViolations } from './support/accessibility';
import { SCREENSHOT_LOOKS } from './support/screenshotLooks';
import { openSignedInPage, startWebClientWorld, type WebClientWorld } from './support/webClient';

let world: WebClientWorld;
let screenshotDir: string;

beforeAll(async () => {
  world = await startWebClientWorld();
  screenshotDir = process.env.QUARLENT_SCREENSHOT_DIR ?? (await mkdtemp(join(tmpdir(), 'quarlent-insight-pages-')));
  await mkdir(screenshotDir, { recursive: true });
  console.log(`usage and activity screenshots: ${screenshotDir}`);
});
afterAll(async () => {
  await world.close();
});

/** An organization with its owner, a member, a year of their usage and a log of 600 events. */
function northwind() {
  const organization = world.api.addOrganization({ name: 'Northwind Finance' });
  const owner = world.api.addUser({ email: `ada.${crypto.randomUUID().slice(0, 6)}@example.com`, name: 'Ada Lovelace', locale: 'en' });
  const bob = world.api.addUser({ email: `bob.${crypto.randomUUID().slice(0, 6)}@example.com`, name: 'Bob Stone', locale: 'en' });
  world.api.auth.addMember(organization.id, owner.id, 'owner');
  world.api.auth.addMember(organization.id, bob.id, 'member');
  world.api.inferenceUsage.seedYear(organization.id, [
    { userId: owner.id, email: owner.email },
    { userId: bob.id, email: bob.email },
  ]);
  world.api.organizationActivity.seed(organization.id, 600, { newest: new Date('2025-03-03T20:00:00.000Z'), spacingMs: 600_000, actorEmail: owner.email, actorUserId: owner.id });
  return { organization, token: () => world.api.startSession(owner.id, organization.id) };
}

describe('usage and activity', () => {
  it('let an owner filter the log, load more, open a detail and download the CSV', async () => {
    const { token } = northwind();
    const page = await openSignedInPage(world, token(), '/settings/activity?action=project.created&from=2025-03-01&to=2025-03-03');
    const filters = page.getByRole('region', { name: 'Filters' });
    await filters.getByRole('button', { name: 'Action' }).filter({ hasText: 'Created project' }).waitFor();
    // The table draws only the rows in view and names the whole count, its header's row included.
    const table = page.getByRole('table', { name: 'Organization activity' });
    await expect.poll(() => table.getAttribute('aria-rowcount')).toBe('51');
    // The table measures its drawn rows after it shows, which can move the button below it under a
    // pointer's click on a busy machine; the keyboard presses it wherever it is.
    await page.getByRole('button', { name: 'Load more' }).press('Enter');
    await expect.poll(() => table.getAttribute('aria-rowcount')).toBe('101');
    expect(await table.locator('tbody tr[aria-rowindex]').count()).toBeLessThan(100);
    await page.getByRole('button', { name: 'Show details' }).first().click();
    await page.getByRole('definition').filter({ hasText: 'Project' }).first().waitFor();

    const [download] = await Promise.all([page.waitForEvent('download'), page.getByRole('button', { name: 'Download CSV' }).click()]);
    expect(download.suggestedFilename()).toBe('org-activity.csv');
    const csv = await readFile(await download.path());
    // Saved as served: UTF-8 with the server's byte-order mark.
    expect([...csv.subarray(0, 3)]).toEqual([0xef, 0xbb, 0xbf]);
    expect(csv.toString('utf8').slice(1).split('\n')[0]).toBe('occurredAt,actorType,actorEmail,action,target,ip');
    await page.getByText('The CSV was downloaded.').waitFor();
    await page.context().close();
  });

  it('opens a day by hour from its bar', async () => {
    const { token } = northwind();
    const page = await openSignedInPage(world, token(), '/settings/usage');
    await page.getByRole('group', { name: 'Inference tokens by day' }).waitFor();
    const firstDay = page.getByRole('button', { name: /^View hourly usage for / }).first();
    await firstDay.focus();
    await page.keyboard.press('Enter');
    await page.getByRole('img', { name: 'Inference tokens by hour' }).waitFor();
    await expect.poll(() => page.getByRole('combobox', { name: 'View' }).textContent()).toBe('Day by hour');
    await page.context().close();
  });

  it.each(SCREENSHOT_LOOKS)('look right ($colorScheme, $viewport.width x $viewport.height)', async (look) => {
    const { token } = northwind();
    const size = `${look.colorScheme}-${String(look.viewport.width)}x${String(look.viewport.height)}`;
    const page = await openSignedInPage(world, token(), '/settings/usage', look);
    await page.getByRole('region', { name: 'Usage breakdown' }).waitFor();
    expect(await seriousAccessibilityViolations(page)).toEqual([]);
    await page.getByRole('button', { name: /^View hourly usage for / }).nth(4).focus();
    await page.evaluate(() => document.fonts.ready.then(() => undefined));
    await page.screenshot({ path: join(screenshotDir, `usage-${size}.png`), fullPage: true });

    await page.goto(`${world.pageOrigin}/settings/activity?from=2025-03-01&to=2025-03-03`);
    await page.getByRole('button', { name: 'Show details' }).nth(1).click();
    await page.getByRole('button', { name: 'Hide details' }).waitFor();
    expect(await seriousAccessibilityViolations(page)).toEqual([]);
    await page.keyboard.press('Tab');
    await page.screenshot({ path: join(screenshotDir, `activity-${size}.png`), fullPage: true });

    await page.goto(`${world.pageOrigin}/settings`);
    await page.getByText('Lifetime tokens').waitFor();
    expect(await seriousAccessibilityViolations(page)).toEqual([]);
    await page.getByRole('button', { name: /tokens$/ }).and(page.locator('[tabindex="0"]')).focus();
    await page.keyboard.press('ArrowLeft');
    await page.screenshot({ path: join(screenshotDir, `statistics-${size}.png`), fullPage: true });
    await page.context().close();
    // Three pages, each checked by axe, on a machine that other builds share.
  }, 180_000);
});
