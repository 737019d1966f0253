// A trigger line that opens its content below it: the reasoning, tool and work trace groups of an
// agent's message use it.
import { ChevronRight } from 'lucide-react';
import { useId, type ReactNode } from 'react';
import { FOCUS_RING_CLASSES, mergeClassNames } from '../../platform/ui';

const TRIGGER_CLASSES = mergeClassNames(
  'inline-flex max-w-full items-center gap-1.5 rounded-md py-0.5 text-sm text-muted-foreground hover:text-foreground',
  FOCUS_RING_CLASSES,
);

interface DisclosureProps {
  open: boolean;
  onToggle: () => void;
  trigger: ReactNode;
  children: ReactNode;
  slot: string;
}

/** A trigger line that opens its content below it; closed content is not rendered. */
export function Disclosure({ open, onToggle, trigger, children, slot }: DisclosureProps) {
  const contentId = useId();
  return (
    <div data-slot={slot} data-state={open ? 'open' : 'closed'} className="flex flex-col gap-1.5">
      <button type="button" aria-expanded={open} aria-controls={contentId} onClick={onToggle} className={TRIGGER_CLASSES}>
        {trigger}
        <ChevronRight aria-hidden="true" className={mergeClassNames('size-3.5 shrink-0 transition-transform motion-reduce:transition-none', open && 'rotate-90')} />
      </button>
      {open ? (
        <div id={contentId} className="flex flex-col gap-1.5 border-l border-border pl-3">
          {children}
        </div>
      ) : null}
    </div>
  );
}
