// Dictation in Chromium with its fake microphone against the fake server: the member dictates into a
// chat's composer, sees the stop button with its running time, stops, sees the transcribing state,
// and the cleaned text lands in the composer while the speech socket has received about ten frames
// of audio a second. A short hold in hold-to-record mode inserts nothing and cancels the server's
// session; the service's exception ends in the failure toast. Screenshots of the composer while
// recording at two window sizes in both themes go to QUARLENT_SCREENSHOT_DIR, or a new temporary
// folder.
import { mkdir, mkdtemp } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { seriousAccessibilityViolations } from './support/accessibility';
import { addLedgerChat, LEDGER_CHAT_REPLY } from './support/ledgerChat';
import { signedInOwnerPage, startWebClientWorld, type SignedInPageOptions, type WebClientWorld } from './support/webClient';

const WALK_TIMEOUT_MS = 120_000;
const WAIT = { timeout: 30_000 };
const COMPOSER_INPUT = '[data-testid="chat-composer-input"]';
const HOLD_TO_RECORD_KEY = 'qlc.dictation.holdToRecord';

let world: WebClientWorld;
let screenshotDir: string;

beforeAll(async () => {
  // A fake microphone (a steady beep) that the page may use without asking.
  world = await startWebClientWorld({ browserArgs: ['--use-fake-device-for-media-stream', '--use-fake-ui-for-media-stream'] });
  screenshotDir = process.env.QUARLENT_SCREENSHOT_DIR ?? (await mkdtemp(join(tmpdir(), 'quarlent-dictation-')));
  await mkdir(screenshotDir, { recursive: true });
  console.log(`dictation screenshots: ${screenshotDir}`);
});
afterAll(async () => {
  await world.close();
});
beforeEach(() => {
  world.api.dictation.enabled = true;
  world.api.dictation.completionAnswer = 'cleaned';
  world.api.dictation.speechScript = { finals: ['hello world'], languageCode: 'en-US', fault: null, neverClose: false };
});

async function openLedgerChat(options?: SignedInPageOptions & { holdToRecord?: boolean }): Promise<Page> {
  const { page, organizationId } = await signedInOwnerPage(world, options);
  await page.context().grantPermissions(['microphone'], { origin: world.pageOrigin });
  if (options?.holdToRecord) {
    await page.addInitScript((key) => window.localStorage.setItem(key, 'true'), HOLD_TO_RECORD_KEY);
  }
  const chat = addLedgerChat(world, organizationId);
  await page.goto(`${world.pageOrigin}/chats/${chat.id}`);
  await page.getByText(LEDGER_CHAT_REPLY).waitFor();
  return page;
}

/** Starts a dictation with the dictate button and waits for the stop button to show a running time. */
async function startDictating(page: Page): Promise<void> {
  await page.getByRole('button', { name: 'Dictate message' }).click();
  await page.getByRole('button', { name: 'Stop dictation' }).waitFor(WAIT);
}

const sessionCount = () => world.api.dictation.sessions.size;

describe('dictation', () => {
  it(
    'streams the microphone to the speech socket and puts the cleaned text in the composer',
    async () => {
      const page = await openLedgerChat();
      const before = sessionCount();
      await startDictating(page);
      const elapsed = page.getByTestId('chat-dictation-elapsed');
      await expect.poll(() => elapsed.textContent(), WAIT).toBe('0:01');
      await expect.poll(() => elapsed.textContent(), WAIT).toBe('0:02');
      expect(await seriousAccessibilityViolations(page)).toEqual([]);
      expect(sessionCount()).toBe(before + 1);
      const record = world.api.dictation.lastSession();
      // Audio flows while recording: 1,600 samples of 16 kHz a frame, about ten frames a second.
      await expect.poll(() => record?.framesReceived ?? 0, WAIT).toBeGreaterThanOrEqual(15);

      await page.getByRole('button', { name: 'Stop dictation' }).click();
      await page.locator(COMPOSER_INPUT).getByText('Hello world.').waitFor(WAIT);
      await page.getByRole('button', { name: 'Dictate message' }).waitFor(WAIT);

      expect(record).toMatchObject({ state: 'completed', endOfAudioReceived: true, invalidMessages: 0 });
      expect(record?.completion).toMatchObject({ transcript: 'hello world', languageCode: 'en-US' });
      const full = record?.frameSamples.slice(0, -1) ?? [];
      expect(new Set(full)).toEqual(new Set([1_600]));
      const times = record?.frameTimes ?? [];
      const seconds = ((times.at(-2) ?? 0) - (times[0] ?? 0)) / 1_000;
      // The frames of a real-time recording come at its pace (with room for a loaded machine).
      expect((times.length - 2) / seconds).toBeGreaterThan(6);
      expect((times.length - 2) / seconds).toBeLessThan(14);
      expect((record?.completion?.audioMs ?? 0) / 1_000).toBeGreaterThan(1.5);
      await page.context().close();
    },
    WALK_TIMEOUT_MS,
  );

  it(
    'shows the transcribing state while the speech service takes its time to close',
    async () => {
      world.api.dictation.speechScript.neverClose = true;
      world.api.dictation.completionAnswer = 'empty';
      const page = await openLedgerChat();
      await startDictating(page);
      await page.getByRole('button', { name: 'Stop dictation' }).click();
      // The client waits up to ten seconds for a socket that never closes, then uses what it heard.
      await page.getByRole('button', { name: 'Transcribing dictation' }).waitFor(WAIT);
      expect(await page.getByRole('button', { name: 'Transcribing dictation' }).isDisabled()).toBe(true);
      await page.locator(COMPOSER_INPUT).getByText('hello world').waitFor(WAIT);
      await page.getByRole('button', { name: 'Dictate message' }).waitFor(WAIT);
      expect(world.api.dictation.lastSession()?.state).toBe('completed');
      await page.context().close();
    },
    WALK_TIMEOUT_MS,
  );

  it(
    'inserts nothing for a hold too short to record and cancels the server session',
    async () => {
      const page = await openLedgerChat({ holdToRecord: true });
      const before = sessionCount();
      const button = page.getByRole('button', { name: 'Press and hold to dictate' });
      await button.hover();
      await page.mouse.down();
      await page.mouse.up();
      await expect.poll(() => sessionCount(), WAIT).toBe(before + 1);
      await expect.poll(() => world.api.dictation.lastSession()?.state, WAIT).toBe('cancelled');
      expect(world.api.dictation.lastSession()?.completion).toBeNull();
      await button.waitFor(WAIT);
      expect((await page.locator(COMPOSER_INPUT).innerText()).trim()).toBe('');
      await page.context().close();
    },
    WALK_TIMEOUT_MS,
  );

  it(
    "shows the failure toast when the speech service answers with an exception",
    async () => {
      world.api.dictation.speechScript.fault = 'exception';
      const page = await openLedgerChat();
      await startDictating(page);
      await page.getByRole('button', { name: 'Stop dictation' }).click();
      await page.getByText('Could not complete dictation. Please try again.').waitFor(WAIT);
      await page.getByRole('button', { name: 'Dictate message' }).waitFor(WAIT);
      expect((await page.locator(COMPOSER_INPUT).innerText()).trim()).toBe('');
      expect(await seriousAccessibilityViolations(page)).toEqual([]);
      await page.context().close();
    },
    WALK_TIMEOUT_MS,
  );

  it(
    'looks right while recording at two window sizes in both themes',
    async () => {
      for (const colorScheme of ['light', 'dark'] as const) {
        for (const viewport of [
          { width: 1440, height: 900 },
          { width: 1024, height: 640 },
        ]) {
          const page = await openLedgerChat({ colorScheme, viewport });
          await startDictating(page);
          await expect.poll(() => page.getByTestId('chat-dictation-elapsed').textContent(), WAIT).toBe('0:01');
          await page.screenshot({ path: join(screenshotDir, `recording-${colorScheme}-${String(viewport.width)}.png`) });
          await page.getByRole('button', { name: 'Stop dictation' }).click();
          await page.locator(COMPOSER_INPUT).getByText('Hello world.').waitFor(WAIT);
          await page.context().close();
        }
      }
    },
    WALK_TIMEOUT_MS * 2,
  );
});
