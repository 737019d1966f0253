// The project dialogs in Chromium against the fake server: a new user signs in, creates a project
// with an icon colour and an emoji (the picker's popover drawn in the modal dialog's top layer),
// sees it listed and renames it; then the dialogs at two window sizes in both themes pass the
// accessibility check, and their screenshots go to QUARLENT_SCREENSHOT_DIR or a new temporary folder.
import { mkdir, mkdtemp } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { Locator, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { seriousAccessibilityViolations } from './support/accessibility';
import { startWebClientWorld, type WebClientWorld } from './support/webClient';

// Each test signs in and walks several dialogs; the machine may be busy with other builds.
const WALK_TIMEOUT_MS = 180_000;

let world: WebClientWorld;
let screenshotDir: string;

beforeAll(async () => {
  world = await startWebClientWorld();
  screenshotDir = process.env.QUARLENT_SCREENSHOT_DIR ?? (await mkdtemp(join(tmpdir(), 'quarlent-project-dialogs-')));
  await mkdir(screenshotDir, { recursive: true });
  console.log(`project dialog screenshots: ${screenshotDir}`);
});
afterAll(async () => {
  await world.close();
});

const PASSWORD = 'correct horse battery';

/** A user with a password, owner of one organization and of no project yet. */
function newUser() {
  const organization = world.api.addOrganization({ name: 'Northwind Finance' });
  const user = world.api.addUser({ email: `${crypto.randomUUID()}@example.com`, name: 'Ada Lovelace' });
  world.api.auth.passwords.set(user.id, PASSWORD);
  world.api.auth.addMember(organization.id, user.id, 'owner');
  return { user, organization };
}

async function openPage(options: { theme?: 'light' | 'dark'; viewport?: { width: number; height: number } } = {}): Promise<Page> {
  const context = await world.browser.newContext({
    ignoreHTTPSErrors: true,
    colorScheme: options.theme ?? 'light',
    viewport: options.viewport ?? { width: 1440, height: 900 },
    reducedMotion: 'reduce',
  });
  return context.newPage();
}

async function signIn(page: Page, email: string): Promise<void> {
  await page.goto(`${world.pageOrigin}/login`);
  await page.getByPlaceholder('name@company.com').fill(email);
  await page.getByPlaceholder('Your password').fill(PASSWORD);
  await page.getByRole('button', { name: 'Sign in', exact: true }).click();
  await page.getByTestId('new-chat-page').waitFor();
}

/** True when the middle of the element is drawn by the element itself, above everything else. */
function isOnTop(locator: Locator): Promise<boolean> {
  return locator.evaluate((element) => {
    const box = element.getBoundingClientRect();
    const hit = document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2);
    return hit !== null && element.contains(hit);
  });
}

/** True when the element's box lies wholly inside the window. */
function isInsideWindow(locator: Locator): Promise<boolean> {
  return locator.evaluate((element) => {
    const box = element.getBoundingClientRect();
    return box.top >= 0 && box.left >= 0 && box.bottom <= window.innerHeight && box.right <= window.innerWidth;
  });
}

/** The element that has the keyboard focus: its accessible label or value, and its selected text. */
function focusedField(page: Page) {
  return page.evaluate(() => {
    const element = document.activeElement;
    if (!(element instanceof HTMLInputElement)) return null;
    return { value: element.value, selected: element.value.slice(element.selectionStart ?? 0, element.selectionEnd ?? 0) };
  });
}

describe('creating and editing a project', () => {
  it('makes a project with an icon colour and an emoji, lists it, and renames it', async () => {
    const { user } = newUser();
    const page = await openPage();
    await signIn(page, user.email);

    await page.goto(`${world.pageOrigin}/projects`);
    await page.getByTestId('projects-page').getByText('No projects yet').waitFor();
    await page.getByTestId('projects-page').locator('header').getByRole('button', { name: 'New project' }).click();
    const createDialog = page.getByRole('dialog', { name: 'Create project' });
    await createDialog.waitFor();
    await expect.poll(() => focusedField(page)).toEqual({ value: '', selected: '' });
    await createDialog.getByRole('textbox', { name: 'Project name' }).fill('Treasury operations');
    await createDialog.getByRole('textbox', { name: 'Description (optional)' }).fill('Cash positions and bank fees');

    // The picker opens inside the modal dialog, above it, and a colour keeps it open.
    await createDialog.getByRole('button', { name: 'Change project icon and color' }).click();
    const picker = page.locator('[data-slot="project-appearance-picker"]');
    await picker.waitFor();
    expect(await picker.evaluate((element) => element.closest('dialog')?.getAttribute('data-testid'))).toBe('create-project-dialog');
    // Placed once measured; then nothing of the page or the dialog covers it.
    await expect.poll(() => isOnTop(picker)).toBe(true);
    await picker.getByRole('button', { name: 'Blue color' }).click();
    await expect.poll(() => picker.getByRole('button', { name: 'Blue color' }).getAttribute('aria-pressed')).toBe('true');

    // Escape closes only the popover.
    await page.keyboard.press('Escape');
    await picker.waitFor({ state: 'detached' });
    expect(await createDialog.isVisible()).toBe(true);

    await createDialog.getByRole('button', { name: 'Change project icon and color' }).click();
    await picker.getByRole('button', { name: 'Emojis' }).click();
    await picker.getByRole('searchbox', { name: 'Search emojis' }).fill('rocket');
    const rocket = picker.getByRole('button', { name: 'rocket', exact: true });
    await expect.poll(() => isOnTop(rocket)).toBe(true);
    await rocket.click();
    await picker.waitFor({ state: 'detached' });
    expect(await createDialog.getByRole('button', { name: 'Change project icon and color' }).textContent()).toBe('🚀');

    await createDialog.getByRole('button', { name: 'Create project', exact: true }).click();
    await createDialog.waitFor({ state: 'hidden' });
    await page.getByTestId('projects-page').getByRole('link', { name: 'Open Treasury operations' }).waitFor();
    const created = [...world.api.projects.projects.values()].find((project) => project.ownerId === user.id);
    expect(created).toMatchObject({
      name: 'Treasury operations',
      description: 'Cash positions and bank fees',
      appearance: { type: 'emoji', value: '🚀', color: 'blue' },
    });

    // The edit dialog starts from the project, with the name selected.
    await page.getByRole('button', { name: 'Actions for Treasury operations' }).click();
    await page.getByRole('menuitem', { name: 'Edit details' }).click();
    const editDialog = page.getByRole('dialog', { name: 'Edit Treasury operations' });
    await editDialog.waitFor();
    await expect.poll(() => focusedField(page)).toEqual({ value: 'Treasury operations', selected: 'Treasury operations' });
    const save = editDialog.getByRole('button', { name: 'Save changes' });
    expect(await save.isDisabled()).toBe(true);
    await page.keyboard.type('Treasury desk');
    await save.click();
    await page.getByText('Project details updated').waitFor();
    await editDialog.waitFor({ state: 'hidden' });
    await page.getByTestId('projects-page').getByRole('link', { name: 'Open Treasury desk' }).waitFor();
    expect(world.api.projects.projects.get(created!.id)?.name).toBe('Treasury desk');
    await page.context().close();
  }, WALK_TIMEOUT_MS);

  it('keeps Tab inside the dialog: every stop is one of its controls, and the ends lead to each other', async () => {
    const { user } = newUser();
    const page = await openPage();
    await signIn(page, user.email);
    await page.goto(`${world.pageOrigin}/projects`);
    await page.getByTestId('projects-page').locator('header').getByRole('button', { name: 'New project' }).click();
    const createDialog = page.getByRole('dialog', { name: 'Create project' });
    await createDialog.waitFor();
    await expect.poll(() => focusedField(page)).toEqual({ value: '', selected: '' });

    // The name is empty, so Create is disabled and Cancel is the last stop.
    const focused = () =>
      page.evaluate(() => {
        const element = document.activeElement;
        if (element?.closest('dialog') == null) return `outside the dialog: ${element?.tagName ?? 'none'}`;
        return element.getAttribute('aria-label') ?? element.textContent.trim();
      });
    const stops: string[] = [];
    for (let step = 0; step < 10; step += 1) {
      await page.keyboard.press('Tab');
      stops.push(await focused());
    }
    expect(stops.filter((stop) => stop.startsWith('outside'))).toEqual([]);
    expect(stops).toContain('Close create project');
    await createDialog.getByRole('button', { name: 'Close create project' }).focus();
    await page.keyboard.press('Shift+Tab');
    expect(await focused()).toBe('Cancel');
    await page.context().close();
  }, WALK_TIMEOUT_MS);
});

describe('the project dialogs as a user sees them', () => {
  const VIEWPORTS = [
    { width: 1440, height: 900 },
    { width: 1024, height: 640 },
  ];
  for (const theme of ['light', 'dark'] as const) {
    for (const viewport of VIEWPORTS) {
      const size = `${String(viewport.width)}x${String(viewport.height)}`;
      it(`pass the accessibility check at ${size}, ${theme}`, async () => {
        const { user, organization } = newUser();
        world.api.projects.add({
          organizationId: organization.id,
          name: 'Month-end close',
          description: 'Close the books by the fifth working day',
          ownerId: user.id,
          canManageAccess: true,
          appearance: { type: 'icon', value: 'receipt', color: 'green' },
        });
        const page = await openPage({ theme, viewport });
        await signIn(page, user.email);
        await page.goto(`${world.pageOrigin}/projects`);
        await page.getByTestId('projects-page').getByRole('link', { name: 'Open Month-end close' }).waitFor();
        await page.evaluate(() => document.fonts.ready.then(() => undefined));
        const shot = async (name: string) => {
          await page.screenshot({ path: join(screenshotDir, `${name}-${size}-${theme}.png`) });
          expect(await seriousAccessibilityViolations(page), name).toEqual([]);
        };

        await shot('list');
        await page.getByTestId('projects-page').locator('header').getByRole('button', { name: 'New project' }).click();
        const createDialog = page.getByRole('dialog', { name: 'Create project' });
        await createDialog.waitFor();
        await createDialog.getByRole('textbox', { name: 'Project name' }).fill('');
        await shot('create');

        await createDialog.getByRole('button', { name: 'Change project icon and color' }).click();
        const picker = page.locator('[data-slot="project-appearance-picker"]');
        await expect.poll(() => isOnTop(picker)).toBe(true);
        await picker.getByRole('button', { name: 'Purple color' }).click();
        await expect.poll(() => picker.getByRole('button', { name: 'Purple color' }).getAttribute('aria-pressed')).toBe('true');
        // The keyboard's focus shows its ring: on the next colour.
        await page.keyboard.press('Tab');
        await shot('picker-icons');
        await picker.getByRole('button', { name: 'Emojis' }).click();
        await picker.locator('[data-slot="emoji-grid"]').waitFor();
        // However small the window, the picker fits in it and its emoji scroll inside it.
        await expect.poll(() => isInsideWindow(picker)).toBe(true);
        await shot('picker-emoji');
        await page.keyboard.press('Escape');
        await createDialog.getByRole('button', { name: 'Cancel' }).click();
        await createDialog.waitFor({ state: 'hidden' });

        await page.getByRole('button', { name: 'Actions for Month-end close' }).click();
        await page.getByRole('menuitem', { name: 'Edit details' }).click();
        const editDialog = page.getByRole('dialog', { name: 'Edit Month-end close' });
        await editDialog.waitFor();
        await shot('edit');
        await page.context().close();
      }, WALK_TIMEOUT_MS);
    }
  }
});
