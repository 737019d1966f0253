// The looks in which a new page is screenshot and checked: light and dark, each at a large and a
// small laptop window.
import type { Page } from 'playwright-core';

export const SCREENSHOT_LOOKS = [
  { colorScheme: 'light', viewport: { width: 1440, height: 900 } },
  { colorScheme: 'light', viewport: { width: 1024, height: 640 } },
  { colorScheme: 'dark', viewport: { width: 1440, height: 900 } },
  { colorScheme: 'dark', viewport: { width: 1024, height: 640 } },
] as const;

export type ScreenshotLook = (typeof SCREENSHOT_LOOKS)[number];

/** Gives an open page the look's window size and theme, and waits until the theme's colour transitions ended. */
export async function showLook(page: Page, look: ScreenshotLook): Promise<void> {
  await page.setViewportSize(look.viewport);
  await page.emulateMedia({ colorScheme: look.colorScheme });
  await page.waitForFunction(() => document.getAnimations().every((animation) => animation.playState !== 'running' || animation.effect?.getTiming().iterations === Infinity));
}
