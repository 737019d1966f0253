// The workspace server out of reach, in the real shell: the session gate's card says so, its Retry
// shows that it works, and the shell's standard error names the address that got no answer.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { freePort } from '../support/freePort';
import { API_URL, forgetStoredToken, startDesktopWorld, type DesktopWorld } from './support/desktopWorld';
import { SHELL_UNDER_TEST, startShell, type RunningShell } from './support/shellUnderTest';

// Reports the alert's text once, then presses Retry once and reports whether it showed it was busy.
const PAGE_SCRIPT = `(() => {
  const report = (value) => window.webkit.messageHandlers.testReport.postMessage(JSON.stringify(value));
  let alerted = false;
  let pressed = false;
  setInterval(() => {
    const alert = document.querySelector('[role="alert"]');
    if (!alert || pressed) return;
    if (!alerted) {
      alerted = true;
      report({ kind: 'alert', text: alert.textContent.trim() });
    }
    const retry = [...document.querySelectorAll('button')].find((button) => button.textContent.trim() === 'Retry');
    if (!retry) return;
    pressed = true;
    retry.click();
    setTimeout(() => report({ kind: 'pressed', busy: retry.getAttribute('aria-busy') }), 100);
  }, 100);
})();`;

interface PageReport {
  kind: string;
  text?: string;
  busy?: string | null;
}

function isKind(kind: string) {
  return (report: unknown): report is PageReport =>
    typeof report === 'object' && report !== null && (report as { kind?: unknown }).kind === kind;
}

describe.skipIf(SHELL_UNDER_TEST === '')('the workspace server out of reach', () => {
  let world: DesktopWorld;
  let shell: RunningShell | null = null;

  beforeAll(async () => {
    world = await startDesktopWorld();
    await forgetStoredToken();
  });
  afterAll(async () => {
    await shell?.close();
    await world.close();
  });

  it('shows the session card, a busy Retry, and one line naming the address on standard error', async () => {
    // A proxy address where nothing listens: every request to the web application gets no answer.
    const deadProxy = `http://127.0.0.1:${String(await freePort())}`;
    shell = startShell({ pageScript: PAGE_SCRIPT, environment: { ...world.shellEnvironment, QUARLENT_TEST_WEB_PROXY: deadProxy } });

    const alert = await shell.waitForReport(isKind('alert'));
    expect(alert.text).toBe('We could not verify your session. Try again.');
    const pressed = await shell.waitForReport(isKind('pressed'));
    expect(pressed.busy).toBe('true');
    const running = shell;
    await expect.poll(() => running.output(), { timeout: 15_000 }).toContain(`a request to ${API_URL}/auth/get-session failed`);
  });
});
