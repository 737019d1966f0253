// A search button that opens into a search field. Escape in the field, or its close button,
// empties the value, closes the field and returns focus to the button.
import { SearchIcon, XIcon } from 'lucide-react';
import { useLayoutEffect, useRef, useState, type ChangeEvent, type KeyboardEvent } from 'react';
import { Button } from './Button';
import { Input } from './Input';
import { mergeClassNames } from './mergeClassNames';

export interface ExpandableSearchFieldProps {
  /** The button's name and title, and the field's placeholder and accessible name. */
  label: string;
  value: string;
  onChange: (value: string) => void;
  /** Height 2 rem instead of 2.25. */
  compact?: boolean;
  /** While closed, take only the button's width; otherwise always reserve the field's width. */
  collapseWhenClosed?: boolean;
  /** The open field floats over what lies to its left instead of taking room. */
  overlayWhenOpened?: boolean;
  maxLength?: number;
  /** No focus ring on the field from opening until it first loses focus. */
  suppressOpenFocusRing?: boolean;
  className?: string;
}

const FIELD_WIDTH = '14rem';

export function ExpandableSearchField({
  label,
  value,
  onChange,
  compact = false,
  collapseWhenClosed = false,
  overlayWhenOpened = false,
  maxLength,
  suppressOpenFocusRing = false,
  className,
}: ExpandableSearchFieldProps) {
  const [isOpened, setIsOpened] = useState(value !== '');
  const [isRingSuppressed, setIsRingSuppressed] = useState(false);
  const isOpen = isOpened || value !== '';
  const triggerRef = useRef<HTMLButtonElement>(null);
  const fieldRef = useRef<HTMLInputElement>(null);
  // Focus moves after the render that makes its target the visible half.
  const pendingFocus = useRef<'field' | 'trigger' | null>(null);

  useLayoutEffect(() => {
    const target = pendingFocus.current === 'field' ? fieldRef.current : pendingFocus.current === 'trigger' ? triggerRef.current : null;
    pendingFocus.current = null;
    target?.focus();
  });

  const open = () => {
    pendingFocus.current = 'field';
    setIsRingSuppressed(suppressOpenFocusRing);
    setIsOpened(true);
  };
  const close = () => {
    pendingFocus.current = 'trigger';
    setIsOpened(false);
    onChange('');
  };
  const handleKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key !== 'Escape') return;
    event.preventDefault();
    close();
  };

  const buttonSize = compact ? '2rem' : '2.25rem';
  const reservesField = !collapseWhenClosed || (isOpen && !overlayWhenOpened);

  return (
    <div
      data-slot="expandable-search-field"
      data-state={isOpen ? 'open' : 'closed'}
      className={mergeClassNames('relative shrink-0 transition-[width] duration-(--dur-base) ease-out', compact ? 'h-8' : 'h-9', className)}
      style={{ width: reservesField ? FIELD_WIDTH : buttonSize }}
    >
      <Button
        ref={triggerRef}
        type="button"
        variant="outline"
        size="icon"
        aria-label={label}
        title={label}
        aria-expanded={isOpen}
        inert={isOpen}
        onClick={open}
        className={mergeClassNames(
          'absolute top-0 right-0 transition-opacity duration-(--dur-base) ease-out',
          compact && 'size-8',
          isOpen ? 'pointer-events-none opacity-0' : 'opacity-100',
        )}
      >
        <SearchIcon aria-hidden="true" />
      </Button>
      <div
        data-slot="expandable-search-field-box"
        inert={!isOpen}
        className={mergeClassNames(
          'absolute top-0 right-0 transition-[width,opacity] duration-(--dur-base) ease-out',
          isOpen ? 'z-10 opacity-100' : 'pointer-events-none opacity-0',
        )}
        style={{ width: isOpen ? FIELD_WIDTH : buttonSize }}
      >
        <SearchIcon aria-hidden="true" className="pointer-events-none absolute top-1/2 left-3 size-4 -translate-y-1/2 text-muted-foreground" />
        <Input
          ref={fieldRef}
          type="search"
          value={value}
          placeholder={label}
          aria-label={label}
          maxLength={maxLength}
          onChange={(event: ChangeEvent<HTMLInputElement>) => onChange(event.target.value)}
          onKeyDown={handleKeyDown}
          onBlur={() => setIsRingSuppressed(false)}
          className={mergeClassNames(
            'pr-9 pl-9 [&::-webkit-search-cancel-button]:hidden',
            compact && 'h-8',
            isRingSuppressed && 'focus:border-(color:--input-border-rest) focus:shadow-none',
          )}
        />
        <Button
          type="button"
          variant="ghost"
          size="icon"
          aria-label={`Close ${label.toLowerCase()}`}
          title={`Close ${label.toLowerCase()}`}
          onClick={close}
          className={mergeClassNames('absolute top-1/2 right-1 size-7 -translate-y-1/2', compact && 'size-6')}
        >
          <XIcon aria-hidden="true" />
        </Button>
      </div>
    </div>
  );
}
