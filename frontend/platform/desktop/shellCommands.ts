// Typed calls of the shell's own commands and of the stock commands that the web client uses. Each
// answer is checked here, so callers get the type they expect or a ShellCommandError.
import { fieldsOf, isRecordFields, isText } from '../records/recordReaders';
import { createDesktopChannel, invokeDesktopCommand, ShellCommandError, type ShellChannel } from './shellBridge';

// --- Failure texts of the shell, exactly as it words them ---------------------------------------

export const SESSION_STORE_FAILURES = {
  access: 'Could not access native credential storage',
  read: 'Could not read native credential storage',
  invalidSession: 'Invalid session',
  save: 'Could not save session to native credential storage',
  remove: 'Could not remove session from native credential storage',
} as const;

export const BROWSER_LOGIN_FAILURES = {
  inProgress: 'Sign-in is already in progress',
  openCallback: 'Could not open sign-in callback',
  configureCallback: 'Could not configure callback',
  readCallbackAddress: 'Could not read callback address',
  openBrowser: 'Could not open your browser',
  timedOut: 'Sign-in timed out. Try again.',
  callbackFailed: 'Sign-in callback failed',
  failed: 'Sign-in failed',
  desktopUrlMissing: 'Desktop URL is not configured',
  desktopUrlNotHttps: 'Desktop URL must use HTTPS',
} as const;

export const NOTIFY_FAILURES = { notShown: 'notification was not shown' } as const;

export const BADGE_FAILURES = { missingWindow: 'missing window' } as const;

export const APP_SCRIPT_FAILURES = {
  invalidSize: 'Invalid executable App script size',
  registryUnavailable: 'Executable App script registry unavailable',
} as const;

/** The rejection of a stock command that the window's capability does not grant. */
export function notAllowedByAclText(command: string): string {
  return `Command ${command} not allowed by ACL`;
}

// --- Answer shapes --------------------------------------------------------------------------------

const URL_SAFE_43 = /^[A-Za-z0-9_-]{43}$/;

/** What a reader answers for an answer of another shape. */
const UNREADABLE: unique symbol = Symbol('unreadable');
type AnswerReader<T> = (answer: unknown) => T | typeof UNREADABLE;

/** The opaque bearer token of the signed-in user. */
export type SessionToken = string;

/** The answer of desktop_browser_login, forwarded unchanged to the desktop exchange. */
export interface BrowserLoginResult {
  code: string;
  verifier: string;
}

/** The answer of desktop_register_executable_app_script. */
export interface ScriptRegistration {
  token: string;
  url: string;
}

/** What a successful update check answers; `rid` is the shell's handle until it is closed. */
export interface UpdateDescription {
  rid: number;
  currentVersion: string;
  version: string;
  date?: string | null;
  body?: string | null;
  rawJson: unknown;
}

/** A file's status; the shell sends more fields, which are kept. */
export interface FileStatus {
  size: number;
  [field: string]: unknown;
}

const isUrlSafe43 = (value: unknown): value is string => isText(value) && URL_SAFE_43.test(value);
const isOptionalText = (value: unknown): value is string | null | undefined => value === null || value === undefined || isText(value);

/** Any answer: the command's result is not used. */
const nothing: AnswerReader<undefined> = () => undefined;

const textOrNull: AnswerReader<string | null> = (answer) => (answer === null || isText(answer) ? answer : UNREADABLE);

const flag: AnswerReader<boolean> = (answer) => (typeof answer === 'boolean' ? answer : UNREADABLE);

const readBrowserLoginResult: AnswerReader<BrowserLoginResult> = (answer) => {
  const { code, verifier } = fieldsOf(answer);
  return isUrlSafe43(code) && isUrlSafe43(verifier) ? { code, verifier } : UNREADABLE;
};

const readScriptRegistration: AnswerReader<ScriptRegistration> = (answer) => {
  const { token, url } = fieldsOf(answer);
  return isText(token) && isText(url) ? { token, url } : UNREADABLE;
};

const readUpdateCheck: AnswerReader<UpdateDescription | null> = (answer) => {
  if (answer === null) return null;
  if (!isRecordFields(answer)) return UNREADABLE;
  const { rid, currentVersion, version, date, body, rawJson } = answer;
  if (typeof rid !== 'number' || !isText(currentVersion) || !isText(version) || !isOptionalText(date) || !isOptionalText(body)) {
    return UNREADABLE;
  }
  const description: UpdateDescription = { rid, currentVersion, version, rawJson };
  if (date !== undefined) description.date = date;
  if (body !== undefined) description.body = body;
  return description;
};

function readAnswer<T>(command: string, read: AnswerReader<T>, answer: unknown): T {
  const value = read(answer);
  if (value === UNREADABLE) throw new ShellCommandError(command, `unexpected answer from ${command}`);
  return value;
}

async function call<T>(
  command: string,
  read: AnswerReader<T>,
  args?: Record<string, unknown> | ArrayBuffer | ArrayBufferView,
  options?: { headers?: Record<string, string> },
): Promise<T> {
  return readAnswer(command, read, await invokeDesktopCommand(command, args, options));
}

// --- The shell's own commands -----------------------------------------------------------------------

/** The stored session token, or null when none is stored. */
export function desktopReadSession(): Promise<SessionToken | null> {
  return call('desktop_read_session', textOrNull);
}

/** Stores the token, or removes the stored one when given null. */
export async function desktopWriteSession(token: SessionToken | null): Promise<void> {
  await call('desktop_write_session', nothing, { token });
}

/** Signs in through the system browser; settles when the browser's callback came or the wait ended. */
export function desktopBrowserLogin(): Promise<BrowserLoginResult> {
  return call('desktop_browser_login', readBrowserLoginResult);
}

/** The notification of last resort, used when the notification facility refuses or fails. */
export async function desktopNotify(title: string, body: string): Promise<void> {
  await call('desktop_notify', nothing, { title, body });
}

/** Shows the count as the window's badge; 0 or less clears it. */
export async function desktopSetBadge(count: number): Promise<void> {
  await call('desktop_set_badge', nothing, { count: Math.trunc(count) });
}

export function desktopRegisterExecutableAppScript(script: string): Promise<ScriptRegistration> {
  return call('desktop_register_executable_app_script', readScriptRegistration, { script });
}

export async function desktopReleaseExecutableAppScript(token: string): Promise<void> {
  await call('desktop_release_executable_app_script', nothing, { token });
}

// --- Stock commands ---------------------------------------------------------------------------------

/** The label of the one window, which is the page's own. */
export const MAIN_WINDOW_LABEL = 'main';

export type NotificationPermissionState = 'granted' | 'denied' | 'default';

export function notificationIsPermissionGranted(): Promise<boolean> {
  return call('plugin:notification|is_permission_granted', flag);
}

export function notificationRequestPermission(): Promise<NotificationPermissionState> {
  return call('plugin:notification|request_permission', (answer) =>
    answer === 'granted' || answer === 'denied' || answer === 'default' ? answer : UNREADABLE,
  );
}

export async function notificationNotify(title: string, body: string): Promise<void> {
  await call('plugin:notification|notify', nothing, { options: { title, body } });
}

export function windowIsFocused(label: string = MAIN_WINDOW_LABEL): Promise<boolean> {
  return call('plugin:window|is_focused', flag, { label });
}

/** Not granted to the window: rejects with the ACL text. Callers do not wait for it. */
export async function windowUnminimize(label: string = MAIN_WINDOW_LABEL): Promise<void> {
  await call('plugin:window|unminimize', nothing, { label });
}

/** Not granted to the window: rejects with the ACL text. Callers do not wait for it. */
export async function windowSetFocus(label: string = MAIN_WINDOW_LABEL): Promise<void> {
  await call('plugin:window|set_focus', nothing, { label });
}

/** The update check's time limit. */
export const UPDATE_CHECK_TIMEOUT_MS = 15_000;

export function updaterCheck(timeout: number = UPDATE_CHECK_TIMEOUT_MS): Promise<UpdateDescription | null> {
  return call('plugin:updater|check', readUpdateCheck, { timeout });
}

/** Progress of an update download, in the order the shell sends it. */
export type UpdateDownloadEvent =
  | { event: 'Started'; data: { contentLength?: number | null } }
  | { event: 'Progress'; data: { chunkLength: number } }
  | { event: 'Finished' };

export async function updaterDownloadAndInstall(
  rid: number,
  onEvent: (event: UpdateDownloadEvent) => void,
): Promise<void> {
  const channel: ShellChannel<UpdateDownloadEvent> = createDesktopChannel(onEvent);
  await call('plugin:updater|download_and_install', nothing, { onEvent: channel, rid });
}

export async function resourcesClose(rid: number): Promise<void> {
  await call('plugin:resources|close', nothing, { rid });
}

export async function processRestart(): Promise<void> {
  await call('plugin:process|restart', nothing);
}

export interface DialogFilter {
  name: string;
  extensions: string[];
}

export interface OpenDialogOptions {
  multiple?: boolean;
  directory?: boolean;
  filters?: DialogFilter[];
}

/** A chosen entry: its path, given as a text or as a record with a path. */
function dialogEntryPath(entry: unknown): string | null {
  if (isText(entry)) return entry;
  const { path } = fieldsOf(entry);
  return isText(path) ? path : null;
}

const readDialogOpen: AnswerReader<string[] | null> = (answer) => {
  if (answer === null) return null;
  const paths = (Array.isArray(answer) ? (answer as unknown[]) : [answer]).map(dialogEntryPath);
  return paths.every((path) => path !== null) ? (paths) : UNREADABLE;
};

/** The chosen paths, or null when the dialog was cancelled. */
export function dialogOpen(options: OpenDialogOptions): Promise<string[] | null> {
  return call('plugin:dialog|open', readDialogOpen, { options });
}

export interface SaveDialogOptions {
  defaultPath?: string;
  filters?: DialogFilter[];
}

/** The chosen path, or null when the dialog was cancelled. */
export function dialogSave(options: SaveDialogOptions): Promise<string | null> {
  return call('plugin:dialog|save', textOrNull, { options });
}

export function fsStat(path: string, options: Record<string, unknown> = {}): Promise<FileStatus> {
  return call('plugin:fs|stat', (answer) => (isRecordFields(answer) && typeof answer.size === 'number' ? ({ ...answer } as FileStatus) : UNREADABLE), {
    path,
    options,
  });
}

/** The file's bytes. */
export function fsReadFile(path: string, options: Record<string, unknown> = {}): Promise<Uint8Array> {
  return call(
    'plugin:fs|read_file',
    (answer) => {
      if (answer instanceof ArrayBuffer) return new Uint8Array(answer);
      if (Array.isArray(answer) && (answer as unknown[]).every((byte) => typeof byte === 'number')) return Uint8Array.from(answer as number[]);
      return UNREADABLE;
    },
    { path, options },
  );
}

/** Writes the text as UTF-8; the path travels percent-encoded in a header, the bytes as the body. */
export async function fsWriteTextFile(path: string, text: string, options: Record<string, unknown> = {}): Promise<void> {
  await call('plugin:fs|write_text_file', nothing, new TextEncoder().encode(text), {
    headers: { path: encodeURIComponent(path), options: JSON.stringify(options) },
  });
}
