// The title of a chat in its band's header. A changed title dissolves the old one and types the new
// one; the first title, and any change while the member prefers reduced motion, shows at once.
// Screen readers hear the new title throughout. In a header it is the header's focusable title with
// its tooltip; in a list row it is plain text inside the row's link, neither a heading nor a tab stop.
import { useEffect, useRef, useState, type ReactNode } from 'react';
import { usePrefersReducedMotion } from '../../platform/appearance';
import { HeaderTitle } from '../../platform/ui';
import { DISSOLVE_DURATION_MS, TYPE_INTERVAL_MS, dissolveDelays, titleLetters, type TitlePhase } from './titleAnimation';

export interface AnimatedChatTitleProps {
  title: string;
  testId?: string;
  /** "header" (the default) shows the title as the band's heading; "inline" as plain text of a row. */
  variant?: 'header' | 'inline';
}

interface Animation {
  phase: TitlePhase;
  /** The title dissolving. */
  from: string;
  /** How many letters of the new title show while typing. */
  typed: number;
}

const IDLE: Animation = { phase: 'idle', from: '', typed: 0 };

export function AnimatedChatTitle({ title: given, testId = 'chat-thread-title', variant = 'header' }: AnimatedChatTitleProps) {
  const title = typeof given === 'string' ? given : '';
  const reducedMotion = usePrefersReducedMotion();
  const [animation, setAnimation] = useState<Animation>(IDLE);
  const previous = useRef<string | null>(null);

  useEffect(() => {
    const before = previous.current;
    previous.current = title;
    if (before === null || before === title || reducedMotion) {
      setAnimation(IDLE);
      return;
    }
    const letters = titleLetters(title).length;
    setAnimation({ phase: 'dissolving', from: before, typed: 0 });
    let typing: ReturnType<typeof setInterval> | undefined;
    const dissolve = setTimeout(() => {
      let typed = 0;
      setAnimation({ phase: 'typing', from: '', typed });
      typing = setInterval(() => {
        typed += 1;
        if (typed >= letters) {
          clearInterval(typing);
          setAnimation(IDLE);
        } else setAnimation({ phase: 'typing', from: '', typed });
      }, TYPE_INTERVAL_MS);
    }, DISSOLVE_DURATION_MS);
    return () => {
      clearTimeout(dissolve);
      clearInterval(typing);
    };
  }, [title, reducedMotion]);

  const frame = (shown: string, children?: ReactNode) =>
    variant === 'inline' ? (
      <span data-testid={testId}>
        {shown}
        {children}
      </span>
    ) : (
      <HeaderTitle title={shown} testId={testId}>
        {children}
      </HeaderTitle>
    );
  if (animation.phase === 'idle') return frame(title);
  return frame(
    '',
    <span data-title-phase={animation.phase} className="inline-flex min-w-0">
        <span className="sr-only">{title}</span>
        <span aria-hidden="true" className="truncate">
          {animation.phase === 'dissolving' ? (
            dissolveDelays(animation.from).map((delay, index) => (
              <span
                key={index}
                className="animate-letter-dissolve whitespace-pre"
                style={{ animationDelay: `${String(delay)}ms` }}
              >
                {titleLetters(animation.from)[index]}
              </span>
            ))
          ) : (
            <>
              <span className="whitespace-pre">{titleLetters(title).slice(0, animation.typed).join('')}</span>
              <span className="ml-px inline-block h-[1em] w-px translate-y-[0.15em] bg-current" data-title-caret="" />
            </>
          )}
        </span>
      </span>,
  );
}
