// The project workspace in Chromium against the fake server: the code workspace shows the picker;
// what it opens names a resource, so the resource workspace takes over, where automations opened
// through "Open tab" become tabs, a dragged tab keeps its new place, and Back and Forward step
// through the tabs and keep them all. In a project chat the divider between the chat and the panel
// moves with its keys and a drag, and the share it sets stays across a reload. Screenshots at two
// window sizes in both themes go to QUARLENT_SCREENSHOT_DIR or a new temporary folder, after the
// accessibility check.
import { mkdir, mkdtemp } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { seriousAccessibilityViolations } from './support/accessibility';
import { addLedgerChat, LEDGER_CHAT_REPLY } from './support/ledgerChat';
import { signedInOwnerPage, startWebClientWorld, type WebClientWorld } from './support/webClient';

const WALK_TIMEOUT_MS = 180_000;
const PASSWORD = 'correct horse battery';

let world: WebClientWorld;
let screenshotDir: string;

beforeAll(async () => {
  world = await startWebClientWorld();
  screenshotDir = process.env.QUARLENT_SCREENSHOT_DIR ?? (await mkdtemp(join(tmpdir(), 'quarlent-project-workspace-')));
  await mkdir(screenshotDir, { recursive: true });
  console.log(`project workspace screenshots: ${screenshotDir}`);
});
afterAll(async () => {
  await world.close();
});

/** A signed-up owner with one project of three automations. */
function projectWithAutomations() {
  const organization = world.api.addOrganization({ name: 'Northwind Finance' });
  const user = world.api.addUser({ email: `${crypto.randomUUID()}@example.com`, name: 'Ada Lovelace' });
  world.api.auth.passwords.set(user.id, PASSWORD);
  world.api.auth.addMember(organization.id, user.id, 'owner');
  const project = world.api.projects.add({ organizationId: organization.id, name: 'Month-end close' });
  for (const name of ['Bank reconciliation', 'Accruals', 'Vendor payments']) world.api.projectAutomations.addAutomation(project.id, { name });
  world.api.documents.add({ projectId: project.id, path: 'Bank statement.pdf' });
  return { user, project };
}

async function signedInPage(email: string, options: { theme?: 'light' | 'dark'; viewport?: { width: number; height: number } } = {}): Promise<Page> {
  const context = await world.browser.newContext({
    ignoreHTTPSErrors: true,
    colorScheme: options.theme ?? 'light',
    viewport: options.viewport ?? { width: 1440, height: 900 },
    reducedMotion: 'reduce',
  });
  const page = await context.newPage();
  await page.goto(`${world.pageOrigin}/login`);
  await page.getByPlaceholder('name@company.com').fill(email);
  await page.getByPlaceholder('Your password').fill(PASSWORD);
  await page.getByRole('button', { name: 'Sign in', exact: true }).click();
  await page.getByTestId('new-chat-page').waitFor();
  return page;
}

const resourceTabs = (page: Page) => page.getByRole('tablist', { name: 'Resource surfaces' });
const tabNames = (page: Page) => resourceTabs(page).getByRole('tab').allTextContents();
const selectedTab = (page: Page) => resourceTabs(page).getByRole('tab', { selected: true }).textContent();

async function openFromMenu(page: Page, group: RegExp, item: RegExp): Promise<void> {
  await page.getByRole('button', { name: 'Open tab' }).click();
  await page.getByRole('menuitem', { name: group }).hover();
  await page.getByRole('menuitem', { name: item }).click();
}

describe('the project workspace', () => {
  it('hands what its picker opens to the resource workspace, whose tabs reorder and survive Back and Forward', { timeout: WALK_TIMEOUT_MS }, async () => {
    const { user, project } = projectWithAutomations();
    const page = await signedInPage(user.email);
    await page.goto(`${world.pageOrigin}/projects/${project.id}?workspace=code`);
    await page.getByRole('heading', { name: 'What do you want to open?' }).waitFor();

    // An automation from the picker names a resource: the resource workspace shows it as its tab.
    await page.getByTitle('Bank reconciliation').click();
    await resourceTabs(page).getByRole('tab', { name: 'Bank reconciliation', selected: true }).waitFor();
    await openFromMenu(page, /Automations/, /Accruals/);
    await resourceTabs(page).getByRole('tab', { name: 'Accruals', selected: true }).waitFor();
    await openFromMenu(page, /Automations/, /Vendor payments/);
    await resourceTabs(page).getByRole('tab', { name: 'Vendor payments', selected: true }).waitFor();
    expect(await tabNames(page)).toEqual(['Bank reconciliation', 'Accruals', 'Vendor payments']);

    // The third tab dragged to the front.
    const third = await resourceTabs(page).getByRole('tab', { name: 'Vendor payments' }).boundingBox();
    const first = await resourceTabs(page).getByRole('tab', { name: 'Bank reconciliation' }).boundingBox();
    if (!third || !first) throw new Error('the tabs are not drawn');
    await page.mouse.move(third.x + third.width / 2, third.y + third.height / 2);
    await page.mouse.down();
    await page.mouse.move(first.x + 4, first.y + first.height / 2, { steps: 12 });
    await page.mouse.up();
    await expect.poll(() => tabNames(page)).toEqual(['Vendor payments', 'Bank reconciliation', 'Accruals']);

    // Back and Forward step through the opened tabs and keep all of them in the dragged order.
    await page.goBack();
    await expect.poll(() => selectedTab(page)).toBe('Accruals');
    await page.goBack();
    await expect.poll(() => selectedTab(page)).toBe('Bank reconciliation');
    await page.goForward();
    await expect.poll(() => selectedTab(page)).toBe('Accruals');
    expect(await tabNames(page)).toEqual(['Vendor payments', 'Bank reconciliation', 'Accruals']);

    // A document from the picker opens in a resource workspace of its own, in its own panel.
    await page.goto(`${world.pageOrigin}/projects/${project.id}?workspace=code`);
    await page.getByTitle('Bank statement.pdf').click();
    await resourceTabs(page).getByRole('tab', { name: 'Bank statement.pdf', selected: true }).waitFor();
    await page.getByRole('tabpanel', { name: 'Bank statement.pdf' }).getByRole('heading', { name: 'Bank statement.pdf' }).waitFor();
    expect(await tabNames(page)).toEqual(['Bank statement.pdf']);
    await page.context().close();
  });

  it.each([
    { theme: 'light', viewport: { width: 1440, height: 900 } },
    { theme: 'dark', viewport: { width: 1440, height: 900 } },
    { theme: 'light', viewport: { width: 1024, height: 640 } },
    { theme: 'dark', viewport: { width: 1024, height: 640 } },
  ] as const)('draws the picker and a tab at $viewport.width px in the $theme theme', { timeout: WALK_TIMEOUT_MS }, async ({ theme, viewport }) => {
    const { user, project } = projectWithAutomations();
    const page = await signedInPage(user.email, { theme, viewport });
    await page.goto(`${world.pageOrigin}/projects/${project.id}?workspace=code`);
    await page.getByRole('heading', { name: 'What do you want to open?' }).waitFor();
    await page.getByTitle('Accruals').focus();
    expect(await seriousAccessibilityViolations(page)).toEqual([]);
    await page.screenshot({ path: join(screenshotDir, `project-workspace-picker-${String(viewport.width)}-${theme}.png`) });
    await page.getByTitle('Accruals').click();
    await resourceTabs(page).getByRole('tab', { name: 'Accruals', selected: true }).focus();
    expect(await seriousAccessibilityViolations(page)).toEqual([]);
    await page.screenshot({ path: join(screenshotDir, `project-workspace-tab-${String(viewport.width)}-${theme}.png`) });
    await page.context().close();
  });
});

describe('the divider of a project chat', () => {
  const chatWidth = (page: Page) => page.getByTestId('chat-band').evaluate((element) => element.getBoundingClientRect().width);
  const storedShare = async (page: Page) => Number(await page.evaluate(() => localStorage.getItem('qnt.workspace.chatRatio')));
  const isPanelVisible = async (page: Page) => (await page.getByTestId('workspace-split').getAttribute('data-mapa-visible')) === 'true';

  /** The chat of a project, opened with its panel shown; answers the split's box. */
  async function openProjectChat(page: Page, chatId: string) {
    await page.goto(`${world.pageOrigin}/chat/new`);
    await page.evaluate((id) => localStorage.setItem(`qnt.workspace.contextualVisible.${encodeURIComponent(`chat:${id}`)}`, 'true'), chatId);
    await page.goto(`${world.pageOrigin}/chats/${chatId}`);
    await page.getByText(LEDGER_CHAT_REPLY).waitFor();
    await page.getByTestId('chat-contextual-resize-handle').waitFor();
    await page.waitForFunction(() => document.getAnimations().length === 0);
    const box = await page.getByTestId('workspace-split').boundingBox();
    if (!box) throw new Error('the split is not drawn');
    return box;
  }

  it('moves with Home, the arrows, a double click, a drag and End, and keeps the share across a reload', { timeout: WALK_TIMEOUT_MS }, async () => {
    const { page, organizationId } = await signedInOwnerPage(world);
    const project = world.api.projects.add({ organizationId, name: 'Month-end close' });
    const chat = addLedgerChat(world, organizationId, project.id);
    const split = await openProjectChat(page, chat.id);
    const divider = page.getByTestId('chat-contextual-resize-handle');

    // The keys: the narrowest chat, then two steps wider and one back, each one stored.
    await divider.focus();
    await page.keyboard.press('Home');
    await expect.poll(() => chatWidth(page)).toBeCloseTo(400, 0);
    await page.keyboard.press('ArrowRight');
    await page.keyboard.press('ArrowRight');
    await expect.poll(() => chatWidth(page)).toBeCloseTo(448, 0);
    await page.keyboard.press('ArrowLeft');
    await expect.poll(() => chatWidth(page)).toBeCloseTo(424, 0);
    expect(await storedShare(page)).toBeCloseTo(424 / split.width, 4);
    // A double click: half the split.
    await divider.dblclick();
    await expect.poll(() => chatWidth(page)).toBeCloseTo(split.width / 2, 0);
    expect(await storedShare(page)).toBeCloseTo(0.5, 4);

    // A drag to 600 px from the split's edge.
    const handle = await divider.boundingBox();
    if (!handle) throw new Error('the divider is not drawn');
    const y = handle.y + handle.height / 2;
    await page.mouse.move(handle.x + handle.width / 2, y);
    await page.mouse.down();
    await page.mouse.move(split.x + 600, y, { steps: 6 });
    await page.mouse.up();
    await expect.poll(() => chatWidth(page)).toBeCloseTo(600, 0);
    expect(await storedShare(page)).toBeCloseTo(600 / split.width, 4);

    await page.reload();
    await page.getByText(LEDGER_CHAT_REPLY).waitFor();
    await divider.waitFor();
    await expect.poll(() => chatWidth(page)).toBeCloseTo(600, 0);

    // End leaves the panel less than its narrowest width, which hides it.
    await divider.focus();
    await page.keyboard.press('End');
    await expect.poll(() => isPanelVisible(page)).toBe(false);
    expect(await storedShare(page)).toBeCloseTo((split.width - 520) / split.width, 4);
    await page.context().close();
  });
});
