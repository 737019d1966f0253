// The desktop shell as the desktop tests start it: the test build of the program with the real web
// client compiled in, in a private home folder whose default browser only records the addresses it
// is asked to open. A page script given by the test runs in each loaded page and reports with
// window.webkit.messageHandlers.testReport.postMessage(text); the shell prints "RESULT <text>".
import { spawn, type ChildProcess } from 'node:child_process';
import { chmodSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';

/** The test build of the shell, named by the test runner; absent when the native build is not here. */
export const SHELL_UNDER_TEST = process.env.QUARLENT_SHELL_UNDER_TEST ?? '';

export interface ShellOptions {
  /** The text of the script that runs in every page. */
  pageScript: string;
  /** Further environment for the program. */
  environment?: Record<string, string>;
}

export interface RunningShell {
  /** The page's reports so far, parsed as JSON. */
  readonly reports: unknown[];
  /** Resolves with the first report (now or later) that `matches` accepts. */
  waitForReport<T>(matches: (report: unknown) => report is T, timeoutMs?: number): Promise<T>;
  /** The addresses given to the default browser so far. */
  openedInBrowser(): string[];
  output(): string;
  close(): Promise<void>;
}

function writeFile(path: string, text: string): void {
  mkdirSync(dirname(path), { recursive: true });
  writeFileSync(path, text);
}

/** A private home folder for one run of the shell, with the environment that points the program at it. */
export interface ShellHome {
  folder: string;
  environment: Record<string, string>;
  /** The addresses given to the default browser so far. */
  openedInBrowser(): string[];
  remove(): void;
}

export function makeShellHome(): ShellHome {
  const home = mkdtempSync(join(tmpdir(), 'quarlent-desktop-'));
  const opened = join(home, 'opened.txt');
  writeFile(join(home, 'fake-browser.sh'), `#!/bin/sh\nprintf '%s\\n' "$1" >> '${opened}'\n`);
  chmodSync(join(home, 'fake-browser.sh'), 0o700);
  writeFile(
    join(home, 'data/applications/fake-browser.desktop'),
    `[Desktop Entry]\nType=Application\nName=Fake browser\nExec=${join(home, 'fake-browser.sh')} %u\n` +
      'MimeType=x-scheme-handler/http;x-scheme-handler/https;\n',
  );
  writeFile(
    join(home, 'config/mimeapps.list'),
    '[Default Applications]\nx-scheme-handler/http=fake-browser.desktop\nx-scheme-handler/https=fake-browser.desktop\n',
  );
  mkdirSync(join(home, 'runtime'), { mode: 0o700 });
  return {
    folder: home,
    environment: {
      HOME: home,
      XDG_DATA_HOME: join(home, 'data'),
      XDG_CONFIG_HOME: join(home, 'config'),
      XDG_CACHE_HOME: join(home, 'cache'),
      XDG_STATE_HOME: join(home, 'state'),
      XDG_RUNTIME_DIR: join(home, 'runtime'),
      XDG_DATA_DIRS: `${join(home, 'data')}:/usr/local/share:/usr/share`,
      // WebKit's sandbox needs user namespaces, which containers running as root often lack.
      WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS: '1',
      WEBKIT_DISABLE_COMPOSITING_MODE: '1',
      LIBGL_ALWAYS_SOFTWARE: '1',
      NO_AT_BRIDGE: '1',
      QUARLENT_TEST_WEB_CONTENT: 'embedded',
      QUARLENT_TEST_WITHOUT_UPDATER: '1',
    },
    openedInBrowser() {
      return existsSync(opened) ? readFileSync(opened, 'utf8').split('\n').filter(Boolean) : [];
    },
    remove() {
      rmSync(home, { recursive: true, force: true });
    },
  };
}

export function startShell(options: ShellOptions): RunningShell {
  const home = makeShellHome();
  const script = join(home.folder, 'page-script.js');
  writeFile(script, options.pageScript);

  const child: ChildProcess = spawn(SHELL_UNDER_TEST, [], {
    env: { ...process.env, ...home.environment, QUARLENT_TEST_PAGE_SCRIPT: script, ...options.environment },
    stdio: ['ignore', 'pipe', 'pipe'],
  });

  const reports: unknown[] = [];
  const waiters = new Set<() => void>();
  let output = '';
  let pending = '';
  child.stdout?.on('data', (chunk: Buffer) => {
    const text = chunk.toString('utf8');
    output += text;
    pending += text;
    let newline: number;
    while ((newline = pending.indexOf('\n')) >= 0) {
      const line = pending.slice(0, newline);
      pending = pending.slice(newline + 1);
      const at = line.indexOf('RESULT ');
      if (at < 0) continue;
      try {
        reports.push(JSON.parse(line.slice(at + 'RESULT '.length)));
      } catch {
        reports.push(line.slice(at + 'RESULT '.length));
      }
      for (const waiter of [...waiters]) waiter();
    }
  });
  child.stderr?.on('data', (chunk: Buffer) => {
    output += chunk.toString('utf8');
  });
  const exited = new Promise<void>((resolve) => child.once('exit', () => resolve()));

  return {
    reports,
    waitForReport<T>(matches: (report: unknown) => report is T, timeoutMs = 30_000): Promise<T> {
      return new Promise<T>((resolve, reject) => {
        const look = () => {
          const found = reports.find(matches);
          if (found === undefined) return;
          finish();
          resolve(found);
        };
        const timer = setTimeout(() => {
          finish();
          reject(new Error(`no matching report in ${timeoutMs} ms; reports: ${JSON.stringify(reports)}\n${output.slice(-4000)}`));
        }, timeoutMs);
        const finish = () => {
          clearTimeout(timer);
          waiters.delete(look);
        };
        waiters.add(look);
        look();
      });
    },
    openedInBrowser: () => home.openedInBrowser(),
    output: () => output,
    async close() {
      if (child.exitCode === null && child.signalCode === null) {
        child.kill('SIGTERM');
        const killer = setTimeout(() => child.kill('SIGKILL'), 5_000);
        await exited;
        clearTimeout(killer);
      }
      home.remove();
    },
  };
}
