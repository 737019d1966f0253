// The page title and the desktop window's badge, which count the chats with an unseen result.
import { isDesktopShell } from '../desktop/shellBridge';

/** The product's name as the window title shows it (also the index page's first title). */
export const PRODUCT_TITLE = 'Quarlent Code';

/** "(3) Quarlent Code" for 3; the product title alone for 0. */
export function windowTitleWithCount(count: number): string {
  return count > 0 ? `(${count}) ${PRODUCT_TITLE}` : PRODUCT_TITLE;
}

/** Shows the count as the desktop window's badge (0 clears it); nothing in a browser. */
export async function setDesktopBadge(count: number): Promise<void> {
  if (!isDesktopShell()) return;
  // The shell's commands load only inside the shell; badges set in a row still arrive in order.
  const { desktopSetBadge } = await import('../desktop/shellCommands');
  await desktopSetBadge(count);
}
