// A stand-in for the desktop shell's script interface in tests: it answers the seven own commands
// and the stock commands as the shell does, admits only the stock commands that the window's
// capability grants, keeps the stored token, and records every call.
import { type QuarlentBridge } from '../platform/desktop';
import type { ShellChannel, ShellEvent, ShellInvokeOptions } from '../platform/desktop/shellBridge';

/** The stock commands that the window "main" may call. */
export const GRANTED_STOCK_COMMANDS: ReadonlySet<string> = new Set([
  'plugin:notification|is_permission_granted',
  'plugin:notification|request_permission',
  'plugin:notification|notify',
  'plugin:dialog|open',
  'plugin:dialog|save',
  'plugin:fs|read_file',
  'plugin:fs|stat',
  'plugin:fs|write_text_file',
  'plugin:updater|check',
  'plugin:updater|download_and_install',
  'plugin:resources|close',
  'plugin:process|restart',
  ...[
    'activity_name', 'available_monitors', 'current_monitor', 'cursor_position', 'get_all_windows', 'inner_position',
    'inner_size', 'internal_toggle_maximize', 'is_always_on_top', 'is_closable', 'is_decorated', 'is_enabled',
    'is_focused', 'is_fullscreen', 'is_maximizable', 'is_maximized', 'is_minimizable', 'is_minimized', 'is_resizable',
    'is_visible', 'monitor_from_point', 'outer_position', 'outer_size', 'primary_monitor', 'scale_factor',
    'scene_identifier', 'start_dragging', 'theme', 'title',
  ].map((name) => `plugin:window|${name}`),
]);

const OWN_COMMANDS = new Set([
  'desktop_read_session',
  'desktop_write_session',
  'desktop_browser_login',
  'desktop_notify',
  'desktop_set_badge',
  'desktop_register_executable_app_script',
  'desktop_release_executable_app_script',
]);

const MAX_SESSION_TOKEN_BYTES = 4096;
const MAX_APP_SCRIPT_BYTES = 4 * 1024 * 1024;

export interface FakeShellCall {
  command: string;
  args: unknown;
  headers: Record<string, string>;
}

type Answer = (args: Record<string, unknown>) => unknown;

export interface FakeShellOptions {
  storedToken?: string | null;
  /** Answers of stock commands, by full command name, in place of the defaults. */
  answers?: Record<string, Answer>;
}

interface Held {
  release: () => void;
  waiting: Promise<void>;
}

function randomToken(): string {
  const bytes = crypto.getRandomValues(new Uint8Array(16));
  return btoa(String.fromCharCode(...bytes)).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '').slice(0, 22);
}

/** A refusal of the shell; the bridge rejects with its text alone, as the real one does. */
class Refusal extends Error {}

function invalidArgs(command: string, key: string, reason: string): string {
  return `invalid args \`${key}\` for command \`${command}\`: ${reason}`;
}

export class FakeShell {
  storedToken: string | null;
  badge = 0;
  readonly calls: FakeShellCall[] = [];
  readonly notifications: { title: string; body: string }[] = [];
  readonly scripts = new Map<string, string>();
  /** The answer of the next browser sign-in; tests replace it. */
  browserLoginResult = { code: 'c'.repeat(43), verifier: 'v'.repeat(43) };

  private readonly failures = new Map<string, string>();
  private readonly held = new Map<string, Held>();
  private readonly answers: Record<string, Answer>;
  private readonly listeners = new Map<string, Map<number, (event: ShellEvent) => void>>();
  private nextListenerId = 1;
  private nextCallbackId = 1;
  private signInRunning = false;

  constructor(options: FakeShellOptions = {}) {
    this.storedToken = options.storedToken ?? null;
    this.answers = options.answers ?? {};
  }

  /** Makes every later call of the command reject with the text, or answer again when null. */
  setFailure(command: string, text: string | null): void {
    if (text === null) this.failures.delete(command);
    else this.failures.set(command, text);
  }

  /** Makes calls of the command wait until released; answers the release function. */
  hold(command: string): () => void {
    let release = () => {};
    const waiting = new Promise<void>((resolve) => {
      release = () => {
        this.held.delete(command);
        resolve();
      };
    });
    this.held.set(command, { release, waiting });
    return release;
  }

  callsOf(command: string): FakeShellCall[] {
    return this.calls.filter((call) => call.command === command);
  }

  /** Sends a shell event ("window:focus", "window:blur") to the page's listeners. */
  emitEvent(event: string, payload: unknown = null): void {
    for (const [id, handler] of this.listeners.get(event) ?? []) handler({ event, id, payload });
  }

  /** The script interface, as window.__QUARLENT_BRIDGE__ offers it. */
  readonly bridge: QuarlentBridge = (() => {
    // eslint-disable-next-line @typescript-eslint/no-this-alias -- the bridge is a plain object literal
    const shell = this;
    class FakeChannel<Message> implements ShellChannel<Message> {
      readonly id = shell.nextCallbackId++;
      constructor(public onmessage: (message: Message) => void = () => {}) {}
      toJSON(): string {
        return `__CHANNEL__:${this.id}`;
      }
    }
    return {
      invoke: (command, args, options) => shell.invoke(command, args, options),
      transformCallback: () => shell.nextCallbackId++,
      Channel: FakeChannel,
      listen: <Payload>(event: string, handler: (event: ShellEvent<Payload>) => void) => {
        const id = shell.nextListenerId++;
        const forEvent = shell.listeners.get(event) ?? new Map<number, (event: ShellEvent) => void>();
        forEvent.set(id, handler as (event: ShellEvent) => void);
        shell.listeners.set(event, forEvent);
        return Promise.resolve(() => {
          forEvent.delete(id);
          return Promise.resolve();
        });
      },
      emit: (event, payload) => {
        shell.emitEvent(event, payload);
        return Promise.resolve(null);
      },
    };
  })();

  /** Puts the interface on the window, as the shell's injected script does. */
  install(): this {
    Object.defineProperty(window, '__QUARLENT_BRIDGE__', { value: this.bridge, configurable: true, writable: true });
    return this;
  }

  static uninstall(): void {
    Reflect.deleteProperty(window, '__QUARLENT_BRIDGE__');
  }

  private async invoke(command: string, args: unknown, options?: ShellInvokeOptions): Promise<unknown> {
    try {
      return await this.answer(command, args, options);
    } catch (reason) {
      if (!(reason instanceof Refusal)) throw reason;
      // eslint-disable-next-line @typescript-eslint/prefer-promise-reject-errors -- the shell rejects with plain text
      return Promise.reject(reason.message);
    }
  }

  private async answer(command: string, args: unknown, options?: ShellInvokeOptions): Promise<unknown> {
    this.calls.push({ command, args, headers: options?.headers ?? {} });
    const held = this.held.get(command);
    if (held) await held.waiting;
    const failure = this.failures.get(command);
    if (failure !== undefined) throw new Refusal(failure);
    const named = (args && typeof args === 'object' && !ArrayBuffer.isView(args) ? args : {}) as Record<string, unknown>;
    if (OWN_COMMANDS.has(command)) return this.runOwnCommand(command, named);
    if (!command.startsWith('plugin:')) throw new Refusal(`Command ${command} not found`);
    if (!GRANTED_STOCK_COMMANDS.has(command)) throw new Refusal(`Command ${command} not allowed by ACL`);
    const answer = this.answers[command];
    return answer ? answer(named) : defaultStockAnswer(command);
  }

  private async runOwnCommand(command: string, args: Record<string, unknown>): Promise<unknown> {
    switch (command) {
      case 'desktop_read_session':
        return this.storedToken;
      case 'desktop_write_session': {
        const token = args.token;
        if (token === null || token === undefined) {
          this.storedToken = null;
          return null;
        }
        if (typeof token !== 'string') throw new Refusal(invalidArgs(command, 'token', 'expected a text or null'));
        // eslint-disable-next-line no-control-regex -- control characters are what is refused
        if (new TextEncoder().encode(token).length > MAX_SESSION_TOKEN_BYTES || /[\u0000-\u001f\u007f]/.test(token)) {
          throw new Refusal('Invalid session');
        }
        this.storedToken = token;
        return null;
      }
      case 'desktop_browser_login': {
        if (this.signInRunning) throw new Refusal('Sign-in is already in progress');
        this.signInRunning = true;
        try {
          await Promise.resolve();
          return { ...this.browserLoginResult };
        } finally {
          this.signInRunning = false;
        }
      }
      case 'desktop_notify':
        this.notifications.push({ title: String(args.title), body: String(args.body) });
        return null;
      case 'desktop_set_badge': {
        if (typeof args.count !== 'number' || !Number.isInteger(args.count)) {
          throw new Refusal(invalidArgs(command, 'count', 'expected a whole number'));
        }
        this.badge = Math.max(0, args.count);
        return null;
      }
      case 'desktop_register_executable_app_script': {
        if (typeof args.script !== 'string') throw new Refusal(invalidArgs(command, 'script', 'expected a text'));
        const size = new TextEncoder().encode(args.script).length;
        if (size < 1 || size > MAX_APP_SCRIPT_BYTES) throw new Refusal('Invalid executable App script size');
        const token = randomToken();
        this.scripts.set(token, args.script);
        return { token, url: `quarlent-app://localhost/${token}.js` };
      }
      case 'desktop_release_executable_app_script':
        if (typeof args.token === 'string') this.scripts.delete(args.token);
        return null;
      default:
        throw new Refusal(`Command ${command} not found`);
    }
  }
}

function defaultStockAnswer(command: string): unknown {
  switch (command) {
    case 'plugin:notification|is_permission_granted':
      return true;
    case 'plugin:notification|request_permission':
      return 'granted';
    case 'plugin:window|is_focused':
      return true;
    case 'plugin:fs|stat':
      return { size: 0 };
    case 'plugin:fs|read_file':
      return [];
    default:
      // Cancelled dialogs, no update, and the commands that answer nothing.
      return null;
  }
}
