// The timeline of a chat title's rename animation: the old title dissolves letter by letter, then
// the new one is typed letter by letter. Letters are code points, so an emoji is one letter.

export const DISSOLVE_SPREAD_MS = 220;
export const DISSOLVE_DURATION_MS = 420;
export const TYPE_INTERVAL_MS = 32;

export type TitlePhase = 'idle' | 'dissolving' | 'typing';

export function titleLetters(title: string): string[] {
  return Array.from(title);
}

/** The fade delay of each letter of the dissolving title: round(i × 220 / n) ms. */
export function dissolveDelays(title: string): number[] {
  const letters = titleLetters(title);
  const count = Math.max(letters.length, 1);
  return letters.map((_, index) => Math.round((index * DISSOLVE_SPREAD_MS) / count));
}
