// The length limit of a turn's content and the counter that shows as it nears the limit.

export const MAX_MESSAGE_CONTENT_LENGTH = 20_000;
/** The counter shows from nine tenths of the limit on. */
const COUNTER_FROM = Math.round(MAX_MESSAGE_CONTENT_LENGTH * 0.9);

export interface ComposerLengthState {
  accepted: boolean;
  showCounter: boolean;
  length: number;
  max: number;
}

/** `length` in UTF-16 code units; anything that is not a finite number counts as 0. */
export function composerLengthState(length: number): ComposerLengthState {
  const counted = Number.isFinite(length) ? Math.max(0, Math.trunc(length)) : 0;
  return {
    accepted: counted <= MAX_MESSAGE_CONTENT_LENGTH,
    showCounter: counted >= COUNTER_FROM,
    length: counted,
    max: MAX_MESSAGE_CONTENT_LENGTH,
  };
}
