// The progressive reveal of a streaming reply: text that arrives is queued and shown a few words
// per animation frame at a reading pace, faster while much is waiting. The rate is the run
// controller's law (revealPacing), by which it holds a turn's completion until the text is shown.
import { useEffect, useRef, useState } from 'react';
import { REVEAL_CHARACTERS_PER_SECOND, revealRate } from '../controller/revealPacing';

export { revealRate };

export const STREAM_REVEAL_CHARS_PER_SECOND = REVEAL_CHARACTERS_PER_SECOND;
/** At most this much time counts for one frame, so a tab coming back does not dump its queue. */
export const MAX_FRAME_SECONDS = 0.1;
/** How long a newly shown word slides in. */
export const WORD_ANIMATION_MS = 180;

export interface RevealState {
  /** The text as last given. */
  text: string;
  shown: string;
  queue: string;
  /** Characters of progress not spent yet. */
  carry: number;
  /** Whether the block has streamed; one that never did shows its whole text. */
  streamed: boolean;
}

export function startReveal(text: string, streaming: boolean): RevealState {
  return streaming ? { text, shown: '', queue: text, carry: 0, streamed: true } : { text, shown: text, queue: '', carry: 0, streamed: false };
}

/** The state after the text changed: an extension is queued, anything else starts again from empty. */
export function updateReveal(state: RevealState, text: string, streaming: boolean): RevealState {
  if (!state.streamed) {
    if (!streaming) return text === state.text ? state : startReveal(text, false);
    // It starts streaming only now: what shows stays, what follows is revealed.
    return text.startsWith(state.text) ? { text, shown: state.text, queue: text.slice(state.text.length), carry: 0, streamed: true } : startReveal(text, true);
  }
  if (text === state.text) return state;
  if (text.startsWith(state.text)) return { ...state, text, queue: state.queue + text.slice(state.text.length) };
  return startReveal(text, true);
}

/**
 * One frame: the progress since the last frame is added to the carry; of the queue's first
 * floor(carry) characters, those up to the last whitespace are shown (all when the whole queue
 * fits). With no whitespace among them nothing moves and the carry keeps growing.
 */
export function advanceReveal(state: RevealState, elapsedSeconds: number): RevealState {
  if (state.queue === '') return state;
  const seconds = Math.min(Math.max(elapsedSeconds, 0), MAX_FRAME_SECONDS);
  const carry = state.carry + seconds * revealRate(state.queue.length);
  const budget = Math.floor(carry);
  if (budget >= state.queue.length) return { ...state, shown: state.shown + state.queue, queue: '', carry: 0 };
  const head = state.queue.slice(0, budget);
  const cut = Math.max(head.lastIndexOf(' '), head.lastIndexOf('\n'), head.lastIndexOf('\t'));
  if (cut < 0) return { ...state, carry };
  const moved = cut + 1;
  return { ...state, shown: state.shown + state.queue.slice(0, moved), queue: state.queue.slice(moved), carry: carry - moved };
}

export interface FrameScheduler {
  request: (callback: (time: number) => void) => number;
  cancel: (handle: number) => void;
}

const browserFrames: FrameScheduler = {
  request: (callback) => requestAnimationFrame(callback),
  cancel: (handle) => cancelAnimationFrame(handle),
};

/**
 * The text to show of a block. Without `progressive` the whole text; with it, the reveal above,
 * run on animation frames while the queue is not empty.
 */
export function useProgressiveReveal(text: string, streaming: boolean, progressive: boolean, frames: FrameScheduler = browserFrames): RevealState {
  const [state, setState] = useState(() => startReveal(text, progressive && streaming));
  const current = progressive ? updateReveal(state, text, streaming) : startReveal(text, false);
  if (progressive && current !== state) setState(current);
  const lastFrame = useRef<number | null>(null);
  const pending = current.queue !== '';
  useEffect(() => {
    if (!pending) {
      lastFrame.current = null;
      return undefined;
    }
    let handle = 0;
    const step = (time: number) => {
      const elapsed = lastFrame.current === null ? 0 : (time - lastFrame.current) / 1000;
      lastFrame.current = time;
      setState((previous) => advanceReveal(previous, elapsed));
      handle = frames.request(step);
    };
    handle = frames.request(step);
    return () => frames.cancel(handle);
  }, [pending, frames]);
  return current;
}
