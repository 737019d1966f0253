// The desktop shell as the page sees it: its bridge and commands.
export type { NotificationPermissionState } from './shellCommands';
export { isDesktopShell, listenWindowFocus, type QuarlentBridge } from './shellBridge';
