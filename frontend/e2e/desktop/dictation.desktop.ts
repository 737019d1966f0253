// Dictation inside the real shell, driven through WebKitWebDriver, with the web view's mock capture
// devices standing in for a microphone: the new chat's composer records, its audio reaches the fake
// server's speech socket (over TLS, at the web application's host) as frames of 1,600 samples, and
// stopping puts the transcript the fake service answers into the composer. A frame of another
// origin inside the app's page is refused the microphone.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { forgetStoredToken, startDesktopWorld, storeNewOwnerSession, waitFor, type DesktopWorld } from './support/desktopWorld';
import { SHELL_UNDER_TEST } from './support/shellUnderTest';
import { startDrivenShell, type DrivenShell } from './support/webDriver';

const COMPOSER_INPUT = '[data-testid="new-chat-composer-input"]';
const SLOW = 60_000;
// Answers "granted" (and lets the microphone go again), the name of the error, or "absent" where
// the document has no capture at all.
const ASK_FOR_THE_MICROPHONE = `
  const devices = navigator.mediaDevices;
  if (!devices) return 'absent';
  return devices.getUserMedia({ audio: true }).then(
    (stream) => { for (const track of stream.getTracks()) track.stop(); return 'granted'; },
    (error) => error.name,
  );`;

describe.skipIf(SHELL_UNDER_TEST === '')('dictation in the shell', () => {
  let world: DesktopWorld;
  let started: DrivenShell | null = null;
  const theShell = () => {
    if (started === null) throw new Error('the shell did not start');
    return started;
  };

  beforeAll(async () => {
    world = await startDesktopWorld();
    world.api.dictation.enabled = true;
    world.api.dictation.speechScript = { finals: ['hello world'], languageCode: 'en-US', fault: null, neverClose: false };
    await storeNewOwnerSession(world.api);
    started = await startDrivenShell({ ...world.shellEnvironment, QUARLENT_TEST_MOCK_CAPTURE: '1' });
    await started.waitForElement(COMPOSER_INPUT, 'css selector', SLOW);
  });
  afterAll(async () => {
    await started?.close();
    await world.close();
    await forgetStoredToken();
  });

  it('streams the microphone to the speech socket and puts the transcript in the composer', async () => {
    const shell = theShell();
    await shell.clickElement('button[aria-label="Dictate message"]', 'css selector', SLOW);
    const stop = await shell.waitForElement('button[aria-label="Stop dictation"]', 'css selector', SLOW);
    const record = await waitFor(() => world.api.dictation.lastSession() ?? null, 'the server’s dictation session', SLOW);
    // A second of audio is ten frames; the recording keeps going until they are all there.
    await waitFor(() => (record.framesReceived >= 10 ? true : null), 'ten frames of audio on the speech socket', SLOW);

    await shell.click(stop);
    await shell.waitForElement(`//*[@data-testid="new-chat-composer-input"][contains(., 'Hello world.')]`, 'xpath', SLOW);
    await shell.waitForElement('button[aria-label="Dictate message"]', 'css selector', SLOW);

    expect(record).toMatchObject({ state: 'completed', endOfAudioReceived: true, invalidMessages: 0 });
    expect(record.completion).toMatchObject({ transcript: 'hello world', languageCode: 'en-US' });
    // Every frame but the last is whole: 100 ms of 16 kHz audio.
    expect(new Set(record.frameSamples.slice(0, -1))).toEqual(new Set([1_600]));
    // The audio sent is the recording's, in real time: no more than the time it ran (and a frame's
    // worth of blocks that came as it started), and not a fraction of it.
    const recordedMs = record.completion?.audioMs ?? 0;
    const sentMs = record.frameSamples.reduce((sum, samples) => sum + samples, 0) / 16;
    expect(recordedMs).toBeGreaterThanOrEqual(900);
    expect(sentMs).toBeLessThanOrEqual(recordedMs + 100);
    expect(sentMs).toBeGreaterThan(recordedMs / 2);
    expect(await shell.execute<string>(`return document.querySelector('${COMPOSER_INPUT}').textContent.trim();`)).toBe('Hello world.');
  });

  it('refuses the microphone to a frame of another origin inside the app’s page', async () => {
    const shell = theShell();
    // A frame made as the app makes its frames: it runs scripts, but has an origin of its own.
    const frame = await shell.execute<Record<string, string>>(`
      const frame = document.createElement('iframe');
      frame.id = 'elsewhere';
      frame.sandbox = 'allow-scripts';
      frame.srcdoc = '<!doctype html><title>elsewhere</title><p>elsewhere</p>';
      document.body.append(frame);
      return frame;`);
    await shell.switchToFrame(Object.values(frame)[0] ?? '');
    try {
      await waitFor(() => shell.execute<string>('return document.title;').then((title) => (title === 'elsewhere' ? true : null)), 'the frame’s document');
      expect(await shell.execute<string>('return String(self.origin);')).toBe('null');
      expect(await shell.execute<string>(ASK_FOR_THE_MICROPHONE)).toBe('NotAllowedError');
    } finally {
      await shell.switchToFrame(null);
    }
    // The app's own page still gets it.
    expect(await shell.execute<string>(ASK_FOR_THE_MICROPHONE)).toBe('granted');
  });
});
