export {
  createDesktopChannel,
  invokeDesktopCommand,
  isDesktopShell,
  listenWindowFocus,
  NO_DESKTOP_SHELL_TEXT,
  ShellCommandError,
  shellBridge,
  type QuarlentBridge,
  type ShellChannel,
  type ShellEvent,
  type ShellInvokeOptions,
} from './shellBridge';
export * from './shellCommands';
