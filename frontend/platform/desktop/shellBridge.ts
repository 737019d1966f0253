// The page's side of the desktop shell: the script interface that the shell adds to the top frame
// (window.__QUARLENT_BRIDGE__, see docs/bridge.md) and one typed way to call it. Every
// desktop-only road asks isDesktopShell() first and otherwise uses the browser's own facility.

/** An event from the shell as the bridge hands it to a listener. */
export interface ShellEvent<Payload = unknown> {
  event: string;
  id: number;
  payload: Payload;
}

/** An ordered message channel; passed as a command argument it reaches the shell as its id. */
export interface ShellChannel<Message = unknown> {
  readonly id: number;
  onmessage: (message: Message) => void;
  toJSON(): string;
}

export interface ShellInvokeOptions {
  headers?: Record<string, string>;
}

/** The members of window.__QUARLENT_BRIDGE__ that the web client uses. */
export interface QuarlentBridge {
  invoke(command: string, args?: unknown, options?: ShellInvokeOptions): Promise<unknown>;
  transformCallback(callback: (payload: unknown) => void, once: boolean): number;
  Channel: new <Message>(onmessage?: (message: Message) => void) => ShellChannel<Message>;
  listen<Payload>(event: string, handler: (event: ShellEvent<Payload>) => void): Promise<() => Promise<void>>;
  emit(event: string, payload?: unknown): Promise<unknown>;
}

declare global {
  interface Window {
    __QUARLENT_BRIDGE__?: QuarlentBridge;
  }
}

/** The shell's script interface, or null in an ordinary browser (and in every sub-frame). */
export function shellBridge(): QuarlentBridge | null {
  if (typeof window === 'undefined') return null;
  const bridge = window.__QUARLENT_BRIDGE__;
  return bridge && typeof bridge.invoke === 'function' ? bridge : null;
}

/** True when the page runs inside the desktop shell. */
export function isDesktopShell(): boolean {
  return shellBridge() !== null;
}

/**
 * A command that the shell refused or that failed. `message` is the shell's failure text exactly as
 * the shell gave it (for example "Invalid session"), so a caller may show or compare it.
 */
export class ShellCommandError extends Error {
  override readonly name = 'ShellCommandError';
  readonly command: string;

  constructor(command: string, message: string) {
    super(message);
    this.command = command;
  }
}

/** The failure of a command called in an ordinary browser, where there is no shell to ask. */
export const NO_DESKTOP_SHELL_TEXT = 'The desktop shell is not available';

function failureText(reason: unknown): string {
  if (typeof reason === 'string') return reason;
  if (reason instanceof Error) return reason.message;
  try {
    return reason !== null && typeof reason === 'object' ? JSON.stringify(reason) : String(reason);
  } catch {
    return String(reason);
  }
}

function isPlainRecord(value: object): value is Record<string, unknown> {
  const prototype: unknown = Object.getPrototypeOf(value);
  return prototype === Object.prototype || prototype === null;
}

/**
 * The arguments with every text made well-formed: a lone surrogate (half of a character cut in two)
 * becomes U+FFFD. The bridge sends its arguments as JSON, which writes a lone surrogate as an
 * escape that the shell's JSON reader refuses, so one such text in any page text would make the
 * whole call fail. Lists and plain records are copied; bytes and other objects (a channel) pass
 * as they are.
 */
export function wellFormedArguments(value: unknown): unknown {
  if (typeof value === 'string') return value.toWellFormed();
  if (value === null || typeof value !== 'object') return value;
  if (Array.isArray(value)) return value.map(wellFormedArguments);
  if (!isPlainRecord(value)) return value;
  return Object.fromEntries(Object.entries(value).map(([key, field]) => [key.toWellFormed(), wellFormedArguments(field)]));
}

/**
 * Calls a shell command with named arguments. Resolves with the command's answer as the shell sent
 * it (not yet checked: the typed wrappers in shellCommands.ts parse it); rejects with a
 * ShellCommandError carrying the shell's failure text.
 */
export async function invokeDesktopCommand(
  command: string,
  args?: Record<string, unknown> | ArrayBuffer | ArrayBufferView,
  options?: ShellInvokeOptions,
): Promise<unknown> {
  const bridge = shellBridge();
  if (!bridge) throw new ShellCommandError(command, NO_DESKTOP_SHELL_TEXT);
  try {
    return await bridge.invoke(command, wellFormedArguments(args ?? {}), options);
  } catch (reason) {
    throw new ShellCommandError(command, failureText(reason));
  }
}

/** A channel for a command that reports progress (the update download). */
export function createDesktopChannel<Message>(onMessage: (message: Message) => void): ShellChannel<Message> {
  const bridge = shellBridge();
  if (!bridge) throw new ShellCommandError('Channel', NO_DESKTOP_SHELL_TEXT);
  return new bridge.Channel<Message>(onMessage);
}

/**
 * Follows the focus of the page's own window: the handler gets true when it gains the focus and
 * false when it loses it. Resolves to a function that stops listening.
 */
export async function listenWindowFocus(handler: (focused: boolean) => void): Promise<() => void> {
  const bridge = shellBridge();
  if (!bridge) throw new ShellCommandError('plugin:event|listen', NO_DESKTOP_SHELL_TEXT);
  const stopFocus = await bridge.listen('window:focus', () => handler(true));
  let stopBlur: () => Promise<void>;
  try {
    stopBlur = await bridge.listen('window:blur', () => handler(false));
  } catch (reason) {
    void stopFocus();
    throw new ShellCommandError('plugin:event|listen', failureText(reason));
  }
  return () => {
    void stopFocus();
    void stopBlur();
  };
}
