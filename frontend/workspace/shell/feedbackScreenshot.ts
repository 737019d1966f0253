// The automatic screenshot of a feedback report: what the user sees in front, drawn into a PNG. The
// screenshot library is loaded on the first capture, so pages that never report carry none of it.

export const FEEDBACK_SCREENSHOT_MAX_WIDTH = 1600;

/** True for a dialog shown as a modal; a document that cannot tell counts every open dialog. */
function isModal(dialog: HTMLDialogElement): boolean {
  try {
    return dialog.matches(':modal');
  } catch {
    return true;
  }
}

/** The open modal dialog holding the focus, else the last open modal one, else the body. */
export function feedbackScreenshotTarget(document: Document): HTMLElement {
  const modals = [...document.querySelectorAll('dialog[open]')].filter(
    (dialog): dialog is HTMLDialogElement => dialog instanceof HTMLDialogElement && isModal(dialog),
  );
  const focused = document.activeElement;
  const holdingFocus = focused ? modals.find((dialog) => dialog.contains(focused)) : undefined;
  return holdingFocus ?? modals.at(-1) ?? document.body;
}

/** The scale that keeps an element of this width within the maximum width. */
export function feedbackScreenshotScale(element: Pick<HTMLElement, 'scrollWidth' | 'clientWidth'>, innerWidth: number, maxWidth = FEEDBACK_SCREENSHOT_MAX_WIDTH): number {
  const width = element.scrollWidth || element.clientWidth || innerWidth || maxWidth;
  return width > maxWidth ? maxWidth / width : 1;
}

/** A PNG of the element (by default the screen in front), or null when it cannot be drawn. */
export async function captureFeedbackScreenshot(element?: HTMLElement, maxWidth = FEEDBACK_SCREENSHOT_MAX_WIDTH): Promise<Blob | null> {
  try {
    const target = element ?? feedbackScreenshotTarget(document);
    const scale = feedbackScreenshotScale(target, window.innerWidth, maxWidth);
    const { domToBlob } = await import('modern-screenshot');
    const blob = await domToBlob(target, { scale, type: 'image/png' });
    return blob.size > 0 ? blob : null;
  } catch (error) {
    // Kept in the page's diagnostics, so the report that goes without a picture tells why.
    console.warn('The feedback screenshot could not be taken', error);
    return null;
  }
}
