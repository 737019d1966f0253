// How the composer moves when the thread switches between empty and not empty, and how the focus
// finds the composer's input once it shows.

export const COMPOSER_GLIDE_MS = 420;
export const COMPOSER_GLIDE_EASING = 'cubic-bezier(0.22, 1, 0.36, 1)';

/** The vertical distance to glide from, or null when the composer does not glide. */
export function composerGlideDistance(before: number | null, after: number, becameEmpty: boolean, reducedMotion: boolean): number | null {
  if (before === null || becameEmpty || reducedMotion) return null;
  const distance = before - after;
  return Math.abs(distance) < 1 ? null : distance;
}

export function glide(element: HTMLElement, distance: number): void {
  if (typeof element.animate !== 'function') return;
  element.animate([{ transform: `translateY(${String(distance)}px)` }, { transform: 'translateY(0)' }], {
    duration: COMPOSER_GLIDE_MS,
    easing: COMPOSER_GLIDE_EASING,
  });
}

export const COMPOSER_INPUT_SELECTOR = '[data-slot="composer-input"]';
const MAX_FOCUS_FRAMES = 60;

function isShown(element: HTMLElement): boolean {
  if (typeof element.checkVisibility === 'function') return element.checkVisibility({ visibilityProperty: true, checkVisibilityCSS: true });
  return element.closest('[hidden]') === null && getComputedStyle(element).visibility !== 'hidden';
}

function canTakeFocus(element: HTMLElement): boolean {
  return element.closest('[inert]') === null && isShown(element);
}

/**
 * Focuses the composer input inside `container` once it can take the focus, trying again each
 * frame while it is still hidden or inside an inert region (for about a second).
 */
export function focusComposerInputWhenShown(container: () => HTMLElement | null): void {
  let frames = 0;
  const attempt = () => {
    const input = container()?.querySelector<HTMLElement>(COMPOSER_INPUT_SELECTOR);
    if (input && canTakeFocus(input)) {
      input.focus();
      return;
    }
    frames += 1;
    if (frames < MAX_FOCUS_FRAMES) requestAnimationFrame(attempt);
  };
  attempt();
}
