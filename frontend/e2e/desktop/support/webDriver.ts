// The desktop shell driven through WebKitWebDriver: the driver starts the test build of the shell
// (built with QUARLENT_AUTOMATION; "--automation" asks it to accept the driver's session) in a
// private home folder, and the test speaks the WebDriver protocol to it over HTTP.
import { spawn, type ChildProcess } from 'node:child_process';
import { SHELL_UNDER_TEST, makeShellHome } from './shellUnderTest';
import { freePort } from '../../support/freePort';

const WEBDRIVER = process.env.QUARLENT_WEBDRIVER ?? '/usr/bin/WebKitWebDriver';
// The key under which WebDriver names an element in its answers.
const ELEMENT_KEY = 'element-6066-11e4-a52e-4f735466cecf';

export interface DrivenShell {
  /** The address of the page in the window. */
  url(): Promise<string>;
  /** Loads the address in the window and waits for the page to load. */
  navigate(url: string): Promise<void>;
  /** Loads the page again, as the window's refresh does, and waits for it to load. */
  refresh(): Promise<void>;
  /** Runs a script in the page (its body, with `arguments`) and answers its return value. */
  execute<T>(script: string, ...args: unknown[]): Promise<T>;
  /** The id of the first element that matches, waiting up to the time given. */
  waitForElement(selector: string, using?: 'css selector' | 'xpath', timeoutMs?: number): Promise<string>;
  elementText(element: string): Promise<string>;
  /** Clicks the element as a user would, with a pointer at its centre. */
  click(element: string): Promise<void>;
  /**
   * Waits for the first element that matches and clicks it as a user would. When the element is
   * replaced between the find and the click (a part whose code loads on demand takes its stand-in's
   * place), or cannot take the click yet (not shown, or covered while its page settles), it finds it
   * again and clicks, as a user's next try would.
   */
  clickElement(selector: string, using?: 'css selector' | 'xpath', timeoutMs?: number): Promise<void>;
  /**
   * Types the text into the element, key by key, as a user would. An element that cannot take keys
   * yet (a rich text editor shows its element a moment before it makes it editable) gets them once
   * it can, within 30 s.
   */
  type(element: string, text: string): Promise<void>;
  /** Presses the keys together and releases them, as a user would: modifiers first ("\uE009" is Control). */
  pressKeys(...keys: string[]): Promise<void>;
  /** Sends the next commands to the frame the element is, or with null back to the top document. */
  switchToFrame(element: string | null): Promise<void>;
  openedInBrowser(): string[];
  close(): Promise<void>;
}

class WebDriverError extends Error {}

// How long one command may take before it fails with its name: a command that waits for a page to
// load takes seconds on a busy machine, and a stalled one would otherwise only end with the test's
// own limit, which names no step.
const COMMAND_LIMIT_MS = 90_000;
// The driver's answers that a click may get while the element is about to take clicks (replaced by
// the part whose code loaded on demand, or not yet shown or still covered while its page settles):
// a user's next try would click it.
const CLICK_NOT_YET = ['stale element reference', 'element not interactable', 'element click intercepted'];

/** Starts the shell with the home's environment and the given one; a null value removes a variable. */
export async function startDrivenShell(environment: Record<string, string | null> = {}): Promise<DrivenShell> {
  const home = makeShellHome();
  const port = await freePort();
  const driver: ChildProcess = spawn(WEBDRIVER, [`--port=${String(port)}`], {
    env: Object.fromEntries(
      Object.entries({ ...process.env, ...home.environment, ...environment }).filter((entry): entry is [string, string] => typeof entry[1] === 'string'),
    ),
    stdio: ['ignore', 'ignore', 'pipe'],
  });
  let driverErrors = '';
  driver.stderr?.on('data', (chunk: Buffer) => {
    driverErrors += chunk.toString('utf8');
  });
  const base = `http://127.0.0.1:${String(port)}`;

  async function command<T>(method: string, path: string, body?: unknown): Promise<T> {
    const response = await fetch(`${base}${path}`, {
      method,
      headers: body === undefined ? {} : { 'Content-Type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body),
      signal: AbortSignal.timeout(COMMAND_LIMIT_MS),
    }).catch((error: unknown) => {
      if (error instanceof DOMException && error.name === 'TimeoutError') {
        throw new WebDriverError(`${method} ${path}: no answer within ${String(COMMAND_LIMIT_MS / 1000)} s`);
      }
      throw error;
    });
    const answer = (await response.json()) as { value: T & { error?: string; message?: string } };
    if (!response.ok) throw new WebDriverError(`${method} ${path}: ${answer.value.error ?? response.status} ${answer.value.message ?? ''}`);
    return answer.value;
  }

  // The driver listens a moment after it starts.
  for (let attempt = 0; ; attempt += 1) {
    try {
      await command('GET', '/status');
      break;
    } catch (error) {
      if (attempt >= 100) throw new Error(`WebKitWebDriver did not start: ${String(error)} ${driverErrors}`);
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
  }
  const { sessionId } = await command<{ sessionId: string }>('POST', '/session', {
    capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { binary: SHELL_UNDER_TEST, args: ['--automation'] } } },
  });
  const session = `/session/${sessionId}`;

  const shell: DrivenShell = {
    url: () => command<string>('GET', `${session}/url`),
    async navigate(url) {
      await command('POST', `${session}/url`, { url });
    },
    async refresh() {
      await command('POST', `${session}/refresh`, {});
    },
    execute: <T>(script: string, ...args: unknown[]) => command<T>('POST', `${session}/execute/sync`, { script, args }),
    async waitForElement(selector, using = 'css selector', timeoutMs = 30_000) {
      const end = Date.now() + timeoutMs;
      for (;;) {
        try {
          const found = await command<Record<string, string>>('POST', `${session}/element`, { using, value: selector });
          const id = found[ELEMENT_KEY];
          if (id) return id;
        } catch (error) {
          if (!(error instanceof WebDriverError) || Date.now() > end) throw error;
        }
        await new Promise((resolve) => setTimeout(resolve, 100));
      }
    },
    elementText: (element) => command<string>('GET', `${session}/element/${element}/text`),
    async click(element) {
      await command('POST', `${session}/element/${element}/click`, {});
    },
    async clickElement(selector, using = 'css selector', timeoutMs = 30_000) {
      const end = Date.now() + timeoutMs;
      for (;;) {
        const element = await shell.waitForElement(selector, using, Math.max(end - Date.now(), 0));
        try {
          await shell.click(element);
          return;
        } catch (error) {
          if (!(error instanceof WebDriverError) || !CLICK_NOT_YET.some((reason) => error.message.includes(reason)) || Date.now() > end) throw error;
        }
        await new Promise((resolve) => setTimeout(resolve, 100));
      }
    },
    async type(element, text) {
      const end = Date.now() + 30_000;
      for (;;) {
        try {
          await command('POST', `${session}/element/${element}/value`, { text });
          return;
        } catch (error) {
          // The driver refuses before it sends any key, so a later try types the whole text once.
          if (!(error instanceof WebDriverError) || !error.message.includes('element not interactable') || Date.now() > end) throw error;
        }
        await new Promise((resolve) => setTimeout(resolve, 100));
      }
    },
    async pressKeys(...keys) {
      const actions = [...keys.map((value) => ({ type: 'keyDown', value })), ...[...keys].reverse().map((value) => ({ type: 'keyUp', value }))];
      await command('POST', `${session}/actions`, { actions: [{ type: 'key', id: 'keyboard', actions }] });
      await command('DELETE', `${session}/actions`);
    },
    async switchToFrame(element) {
      await command('POST', `${session}/frame`, { id: element === null ? null : { [ELEMENT_KEY]: element } });
    },
    openedInBrowser: () => home.openedInBrowser(),
    async close() {
      // Ending the session closes the program; the driver answers that its window is gone.
      await command('DELETE', session).catch(() => undefined);
      if (driver.exitCode === null && driver.signalCode === null) {
        const exited = new Promise<void>((resolve) => driver.once('exit', () => resolve()));
        driver.kill('SIGTERM');
        await exited;
      }
      home.remove();
    },
  };
  return shell;
}

/** Goes to the path inside the client as one of its own links would, through the history the router follows. */
export async function goInClient(shell: DrivenShell, path: string): Promise<void> {
  await shell.execute<null>('history.pushState(null, "", arguments[0]); dispatchEvent(new PopStateEvent("popstate")); return null;', path);
}

/** The src, href and data addresses of the page's elements that start with the prefix. */
export function addressesStartingWith(shell: DrivenShell, prefix: string): Promise<string[]> {
  return shell.execute<string[]>(
    'return [...document.querySelectorAll("[src], [href], [data]")].map((element) => element.getAttribute("src") ?? element.getAttribute("href") ?? element.getAttribute("data") ?? "").filter((address) => address.startsWith(arguments[0]));',
    prefix,
  );
}

/** The count of dark pixels in the canvas the selector finds, -1 while there is none or it is empty: ink where text was drawn. */
export function darkPixels(shell: DrivenShell, canvasSelector: string): Promise<number> {
  return shell.execute<number>(
    `const canvas = document.querySelector(arguments[0]);
    if (canvas === null || canvas.width === 0) return -1;
    const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let dark = 0;
    for (let index = 0; index < pixels.length; index += 4) if (pixels[index] < 128) dark += 1;
    return dark;`,
    canvasSelector,
  );
}
