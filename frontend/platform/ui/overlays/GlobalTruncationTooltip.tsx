// Shows the whole text of any element the page cuts off with an ellipsis or a line clamp, after the
// pointer or focus rests on it for a moment. Mounted once at the end of the application root.
import { useEffect, useLayoutEffect, useRef, useState } from 'react';
import { createPortal } from 'react-dom';
import { mergeClassNames } from '../mergeClassNames';
import { TOOLTIP_CONTENT_CLASS } from './Tooltip';
import { findTruncatedElement, isTextTruncated, placeTruncationTooltip, TRUNCATION_TOOLTIP_DELAY_MS } from './truncation';

interface Shown {
  text: string;
  anchor: HTMLElement;
}

/** The text as drawn (line breaks kept); the plain text where layout is not available. */
function renderedText(element: HTMLElement): string {
  const rendered: unknown = element.innerText;
  return typeof rendered === 'string' ? rendered : element.textContent;
}

export function GlobalTruncationTooltip() {
  const [shown, setShown] = useState<Shown | null>(null);
  const tooltipRef = useRef<HTMLDivElement>(null);

  useEffect(() => {
    let candidate: HTMLElement | null = null;
    let timer: ReturnType<typeof setTimeout> | undefined;

    const hide = () => {
      if (timer !== undefined) clearTimeout(timer);
      timer = undefined;
      candidate = null;
      setShown(null);
    };

    const consider = (target: EventTarget | null) => {
      const next = findTruncatedElement(target);
      if (next === candidate) return;
      hide();
      candidate = next;
      if (!next) return;
      timer = setTimeout(() => {
        timer = undefined;
        if (candidate !== next || !next.isConnected || !isTextTruncated(next)) return;
        const text = renderedText(next).trim();
        if (text) setShown({ text, anchor: next });
      }, TRUNCATION_TOOLTIP_DELAY_MS);
    };

    const onPointerOver = (event: PointerEvent) => {
      // A pressed pointer drags or selects: the tooltip waits for it to be let go, and the rows it
      // crosses are not looked at (each look reads computed styles).
      if (event.pointerType === 'touch' || event.buttons !== 0) return;
      consider(event.target);
    };
    const onPointerOut = (event: PointerEvent) => {
      const to = event.relatedTarget;
      if (candidate && to instanceof Node && candidate.contains(to)) return;
      hide();
    };
    const onFocusIn = (event: FocusEvent) => consider(event.target);

    document.addEventListener('pointerover', onPointerOver);
    document.addEventListener('pointerout', onPointerOut);
    document.addEventListener('focusin', onFocusIn);
    document.addEventListener('focusout', hide);
    document.addEventListener('pointerdown', hide, true);
    document.addEventListener('keydown', hide, true);
    document.addEventListener('scroll', hide, true);
    window.addEventListener('blur', hide);
    return () => {
      if (timer !== undefined) clearTimeout(timer);
      document.removeEventListener('pointerover', onPointerOver);
      document.removeEventListener('pointerout', onPointerOut);
      document.removeEventListener('focusin', onFocusIn);
      document.removeEventListener('focusout', hide);
      document.removeEventListener('pointerdown', hide, true);
      document.removeEventListener('keydown', hide, true);
      document.removeEventListener('scroll', hide, true);
      window.removeEventListener('blur', hide);
    };
  }, []);

  // Measured and placed before paint; invisible until then.
  useLayoutEffect(() => {
    const tooltip = tooltipRef.current;
    if (!shown || !tooltip) return;
    const { top, left } = placeTruncationTooltip(shown.anchor.getBoundingClientRect(), tooltip.getBoundingClientRect(), window.innerWidth);
    tooltip.style.top = `${top}px`;
    tooltip.style.left = `${left}px`;
    tooltip.style.visibility = 'visible';
  }, [shown]);

  if (!shown) return null;
  return createPortal(
    <div
      ref={tooltipRef}
      role="tooltip"
      data-slot="truncation-tooltip"
      style={{ top: 0, left: 0, visibility: 'hidden' }}
      className={mergeClassNames(
        'pointer-events-none fixed z-100 max-w-[24rem] rounded-md px-2 py-1 text-xs break-words whitespace-pre-wrap',
        TOOLTIP_CONTENT_CLASS,
      )}
    >
      {shown.text}
    </div>,
    document.body,
  );
}
