// Typed calls of the shell's own commands and of the stock commands that the web client uses. Each
// answer is checked here, so callers get the type they expect or a ShellCommandError.
import * as z from 'zod/mini';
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

const urlSafeBase64Of43 = z.string().check(z.regex(/^[A-Za-z0-9_-]{43}$/));

/** The opaque bearer token of the signed-in user. */
export type SessionToken = string;

export const browserLoginResultSchema = z.object({ code: urlSafeBase64Of43, verifier: urlSafeBase64Of43 });
/** The answer of desktop_browser_login, forwarded unchanged to the desktop exchange. */
export type BrowserLoginResult = z.infer<typeof browserLoginResultSchema>;

export const scriptRegistrationSchema = z.object({ token: z.string(), url: z.string() });
/** The answer of desktop_register_executable_app_script. */
export type ScriptRegistration = z.infer<typeof scriptRegistrationSchema>;

const nothing = z.nullish(z.unknown());

function parseAnswer<T>(command: string, schema: z.ZodMiniType<T>, answer: unknown): T {
  const parsed = schema.safeParse(answer);
  if (!parsed.success) throw new ShellCommandError(command, `unexpected answer from ${command}`);
  return parsed.data;
}

async function call<T>(
  command: string,
  schema: z.ZodMiniType<T>,
  args?: Record<string, unknown> | ArrayBuffer | ArrayBufferView,
  options?: { headers?: Record<string, string> },
): Promise<T> {
  return parseAnswer(command, schema, await invokeDesktopCommand(command, args, options));
}

// --- The shell's own commands -----------------------------------------------------------------------

/** The stored session token, or null when none is stored. */
export function desktopReadSession(): Promise<SessionToken | null> {
  return call('desktop_read_session', z.nullable(z.string()));
}

/** Stores the token, or removes the stored one when given null. */
export async function desktopWriteSession(token: SessionToken | null): Promise<void> {
  await call('desktop_write_session', nothing, { token });
}

/** Signs in through the system browser; settles when the browser's callback came or the wait ended. */
export function desktopBrowserLogin(): Promise<BrowserLoginResult> {
  return call('desktop_browser_login', browserLoginResultSchema);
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
  return call('desktop_register_executable_app_script', scriptRegistrationSchema, { script });
}

export async function desktopReleaseExecutableAppScript(token: string): Promise<void> {
  await call('desktop_release_executable_app_script', nothing, { token });
}

// --- Stock commands ---------------------------------------------------------------------------------

/** The label of the one window, which is the page's own. */
export const MAIN_WINDOW_LABEL = 'main';

export type NotificationPermissionState = 'granted' | 'denied' | 'default';

export function notificationIsPermissionGranted(): Promise<boolean> {
  return call('plugin:notification|is_permission_granted', z.boolean());
}

export function notificationRequestPermission(): Promise<NotificationPermissionState> {
  return call('plugin:notification|request_permission', z.enum(['granted', 'denied', 'default']));
}

export async function notificationNotify(title: string, body: string): Promise<void> {
  await call('plugin:notification|notify', nothing, { options: { title, body } });
}

export function windowIsFocused(label: string = MAIN_WINDOW_LABEL): Promise<boolean> {
  return call('plugin:window|is_focused', z.boolean(), { label });
}

/** Not granted to the window: rejects with the ACL text. Callers do not wait for it. */
export async function windowUnminimize(label: string = MAIN_WINDOW_LABEL): Promise<void> {
  await call('plugin:window|unminimize', nothing, { label });
}

/** Not granted to the window: rejects with the ACL text. Callers do not wait for it. */
export async function windowSetFocus(label: string = MAIN_WINDOW_LABEL): Promise<void> {
  await call('plugin:window|set_focus', nothing, { label });
}

export const updateDescriptionSchema = z.object({
  rid: z.number(),
  currentVersion: z.string(),
  version: z.string(),
  date: z.nullish(z.string()),
  body: z.nullish(z.string()),
  rawJson: z.unknown(),
});
/** What a successful update check answers; `rid` is the shell's handle until it is closed. */
export type UpdateDescription = z.infer<typeof updateDescriptionSchema>;

/** The update check's time limit. */
export const UPDATE_CHECK_TIMEOUT_MS = 15_000;

export function updaterCheck(timeout: number = UPDATE_CHECK_TIMEOUT_MS): Promise<UpdateDescription | null> {
  return call('plugin:updater|check', z.nullable(updateDescriptionSchema), { timeout });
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

const dialogEntry = z.union([z.string(), z.object({ path: z.string() })]);

/** The chosen paths, or null when the dialog was cancelled. */
export async function dialogOpen(options: OpenDialogOptions): Promise<string[] | null> {
  const answer = await call('plugin:dialog|open', z.nullable(z.union([dialogEntry, z.array(dialogEntry)])), {
    options,
  });
  if (answer === null) return null;
  const entries = Array.isArray(answer) ? answer : [answer];
  return entries.map((entry) => (typeof entry === 'string' ? entry : entry.path));
}

export interface SaveDialogOptions {
  defaultPath?: string;
  filters?: DialogFilter[];
}

/** The chosen path, or null when the dialog was cancelled. */
export function dialogSave(options: SaveDialogOptions): Promise<string | null> {
  return call('plugin:dialog|save', z.nullable(z.string()), { options });
}

export const fileStatusSchema = z.looseObject({ size: z.number() });
export type FileStatus = z.infer<typeof fileStatusSchema>;

export function fsStat(path: string, options: Record<string, unknown> = {}): Promise<FileStatus> {
  return call('plugin:fs|stat', fileStatusSchema, { path, options });
}

/** The file's bytes. */
export async function fsReadFile(path: string, options: Record<string, unknown> = {}): Promise<Uint8Array> {
  const answer = await call(
    'plugin:fs|read_file',
    z.union([z.instanceof(ArrayBuffer), z.array(z.number())]),
    { path, options },
  );
  return answer instanceof ArrayBuffer ? new Uint8Array(answer) : Uint8Array.from(answer);
}

/** Writes the text as UTF-8; the path travels percent-encoded in a header, the bytes as the body. */
export async function fsWriteTextFile(path: string, text: string, options: Record<string, unknown> = {}): Promise<void> {
  await call('plugin:fs|write_text_file', nothing, new TextEncoder().encode(text), {
    headers: { path: encodeURIComponent(path), options: JSON.stringify(options) },
  });
}
