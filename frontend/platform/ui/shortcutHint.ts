// How a keyboard shortcut reads in a hint: with the Apple symbols on an Apple system ("⌘B",
// "⌘⌥F"), and as words elsewhere ("Ctrl+B", "Ctrl+Alt+F"), where the key is Ctrl.

/** Whether the page runs on an Apple system, whose command key stands for Ctrl. */
export function isApplePlatform(): boolean {
  if (typeof navigator === 'undefined') return false;
  const platform = (navigator as Navigator & { userAgentData?: { platform?: string } }).userAgentData?.platform ?? navigator.userAgent;
  return /mac|iphone|ipad|ipod/i.test(platform);
}

/** The hint of Ctrl (Cmd on Apple) with the key, and with Alt (Option) when asked. */
export function shortcutHint(key: string, options: { alt?: boolean } = {}, apple: boolean = isApplePlatform()): string {
  if (apple) return `⌘${options.alt ? '⌥' : ''}${key}`;
  return `Ctrl+${options.alt ? 'Alt+' : ''}${key}`;
}
