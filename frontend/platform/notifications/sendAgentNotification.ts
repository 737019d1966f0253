// Showing one run notification: inside the desktop shell through its notification facility (with
// the shell's own command as the fallback), in a browser as a browser notification tagged with the
// candidate's id. Inside the shell the chat of the latest notification opens the next time the
// window gains focus, clicked or not, since the shell reports no click.
import { isDesktopShell, listenWindowFocus } from '../desktop/shellBridge';
import {
  desktopNotify,
  notificationIsPermissionGranted,
  notificationNotify,
  notificationRequestPermission,
  windowIsFocused,
  windowSetFocus,
  windowUnminimize,
} from '../desktop/shellCommands';

export type OpenChatAction = (chatId: string) => void;

export interface AgentNotification {
  /** "run:<runId>" or "attention:<itemId>"; the browser notification's tag. */
  id: string;
  title: string;
  body: string;
  chatId: string;
  open: OpenChatAction;
}

/** The chat that opens on the window's next focus, page-wide. */
let chatToOpen: { chatId: string; open: OpenChatAction } | null = null;
let focusListener: Promise<unknown> | null = null;

function openRememberedChat(focused: boolean): void {
  if (!focused || !chatToOpen) return;
  const { chatId, open } = chatToOpen;
  chatToOpen = null;
  // The window's capability does not grant these two; the requests are made all the same and
  // their refusals ignored.
  windowUnminimize().catch(() => undefined);
  windowSetFocus().catch(() => undefined);
  open(chatId);
}

/**
 * Forgets the chat to open on the next focus, so that it does not outlive its user: called when
 * the notifier stops (sign-out, another user).
 */
export function forgetChatToOpenOnFocus(): void {
  chatToOpen = null;
}

async function showInShell(title: string, body: string): Promise<void> {
  try {
    let granted = await notificationIsPermissionGranted();
    if (!granted) granted = (await notificationRequestPermission()) === 'granted';
    if (granted) {
      await notificationNotify(title, body);
      return;
    }
  } catch {
    // The facility refused or failed: the shell's own command shows it instead.
  }
  await desktopNotify(title, body);
}

export async function sendAgentNotification({ id, title, body, chatId, open }: AgentNotification): Promise<void> {
  if (isDesktopShell()) {
    chatToOpen = { chatId, open };
    focusListener ??= listenWindowFocus(openRememberedChat).catch(() => {
      focusListener = null;
    });
    await showInShell(title, body);
    return;
  }
  const facility = typeof globalThis.Notification === 'function' ? globalThis.Notification : null;
  if (!facility || facility.permission !== 'granted') return;
  const notification = new facility(title, { body, tag: id });
  notification.onclick = () => {
    window.focus();
    open(chatId);
    notification.close();
  };
}

/** Whether the page's window has the focus: the shell window's state inside the shell. */
export async function isWindowFocused(): Promise<boolean> {
  if (!isDesktopShell()) return document.hasFocus();
  return windowIsFocused();
}
