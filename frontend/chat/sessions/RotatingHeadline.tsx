// Headlines typed letter by letter: each letter fades in 60 ms after the one before it, timed from
// the headline's first appearance (a render does not start them again). The rotating headline
// swaps its middle word every 2.6 s; the outgoing word leaves for 500 ms while the next enters.
// Screen readers get each headline as one text; with reduced motion the word stays put.
import { useEffect, useState, type ReactNode } from 'react';
import { usePrefersReducedMotion } from '../../platform/appearance';

export const LETTER_DELAY_MS = 60;
export const WORD_STEP_MS = 2_600;
export const WORD_EXIT_MS = 500;
export const ROTATING_WORDS = ['build', 'audit', 'operate'] as const;

const PREFIX = 'What do you want to ';
const SUFFIX = ' today?';

interface TypedLettersProps {
  text: string;
  /** Position of the first letter in the headline's sequence. */
  firstIndex: number;
  /** How long the headline has been showing when these letters first render. */
  elapsedMs: number;
}

/** Letters hidden from screen readers, each with its delay (negative once its moment has passed). */
function TypedLetters({ text, firstIndex, elapsedMs }: TypedLettersProps) {
  const [elapsedAtMount] = useState(elapsedMs);
  return (
    <>
      {Array.from(text).map((letter, index) => (
        <span
          // The letters of one text never reorder.
          key={index}
          aria-hidden="true"
          className="inline-block animate-letter-in whitespace-pre motion-reduce:animate-none"
          style={{ animationDelay: `${String((firstIndex + index) * LETTER_DELAY_MS - elapsedAtMount)}ms` }}
        >
          {letter}
        </span>
      ))}
    </>
  );
}

export function TypedHeadline({ text, className }: { text: string; className?: string }) {
  return (
    <h1 className={className}>
      <span className="sr-only">{text}</span>
      <TypedLetters text={text} firstIndex={0} elapsedMs={0} />
    </h1>
  );
}

interface WordState {
  index: number;
  /** The word leaving, until its exit has played. */
  leaving: number | null;
  /** Milliseconds from the headline's first appearance to this word's. */
  enteredAfterMs: number;
}

export function RotatingHeadline({ className }: { className?: string }) {
  const reducedMotion = usePrefersReducedMotion();
  const [mountedAt] = useState(() => performance.now());
  const [word, setWord] = useState<WordState>({ index: 0, leaving: null, enteredAfterMs: 0 });

  useEffect(() => {
    if (reducedMotion) return undefined;
    let exitTimer: ReturnType<typeof setTimeout> | undefined;
    const step = setInterval(() => {
      const enteredAfterMs = performance.now() - mountedAt;
      setWord((current) => ({ index: (current.index + 1) % ROTATING_WORDS.length, leaving: current.index, enteredAfterMs }));
      clearTimeout(exitTimer);
      exitTimer = setTimeout(() => setWord((current) => ({ ...current, leaving: null })), WORD_EXIT_MS);
    }, WORD_STEP_MS);
    return () => {
      clearInterval(step);
      clearTimeout(exitTimer);
    };
  }, [reducedMotion, mountedAt]);

  const shown = reducedMotion ? { index: 0, leaving: null, enteredAfterMs: 0 } : word;
  const current = ROTATING_WORDS[shown.index] ?? ROTATING_WORDS[0];
  let leavingWord: ReactNode = null;
  if (shown.leaving !== null) {
    leavingWord = (
      <span key={`out-${String(shown.leaving)}`} aria-hidden="true" className="absolute inset-x-0 top-0 animate-word-out">
        {ROTATING_WORDS[shown.leaving]}
      </span>
    );
  }

  return (
    <h1 className={className}>
      <span className="sr-only">{`${PREFIX}${current}${SUFFIX}`}</span>
      <TypedLetters text={PREFIX} firstIndex={0} elapsedMs={0} />
      <span id="new-chat-rotating-word" aria-hidden="true" className="relative inline-block text-primary-ink">
        <span key={`in-${String(shown.index)}`} className={shown.leaving === null ? 'inline-block' : 'inline-block animate-letter-in'}>
          <TypedLetters text={current} firstIndex={PREFIX.length} elapsedMs={shown.enteredAfterMs} />
        </span>
        {leavingWord}
      </span>
      <TypedLetters text={SUFFIX} firstIndex={PREFIX.length + ROTATING_WORDS[0].length} elapsedMs={0} />
    </h1>
  );
}
