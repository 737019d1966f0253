// Marks the composer's editable element: its marker, its accessible name, whether its text is
// invalid, and the page's reference to it. While sending is blocked, a plain Enter is swallowed
// before anything else sees it.
import { useEffect, type Ref } from 'react';
import { useComposerEditableElement } from './RichComposerInput';

export interface ComposerInputRootProps {
  marker: string;
  elementRef?: Ref<HTMLElement>;
  ariaLabel: string;
  blockSubmit?: boolean;
  /** The id of the text that explains why the input is invalid. */
  describedBy?: string | undefined;
}

function assignRef(ref: Ref<HTMLElement> | undefined, value: HTMLElement | null): void {
  if (typeof ref === 'function') ref(value);
  else if (ref) (ref).current = value;
}

export function ComposerInputRoot({ marker, elementRef, ariaLabel, blockSubmit = false, describedBy }: ComposerInputRootProps) {
  const element = useComposerEditableElement();
  useEffect(() => {
    if (!element) return undefined;
    element.setAttribute('data-testid', marker);
    element.setAttribute('aria-label', ariaLabel);
    if (blockSubmit) element.setAttribute('aria-invalid', 'true');
    else element.removeAttribute('aria-invalid');
    if (describedBy !== undefined) element.setAttribute('aria-describedby', describedBy);
    else element.removeAttribute('aria-describedby');
    const swallowEnter = (event: KeyboardEvent) => {
      if (!blockSubmit || event.isComposing) return;
      if (event.key === 'Enter' && !event.shiftKey && !event.ctrlKey && !event.metaKey && !event.altKey) {
        event.preventDefault();
        event.stopImmediatePropagation();
      }
    };
    element.addEventListener('keydown', swallowEnter, { capture: true });
    assignRef(elementRef, element);
    return () => {
      element.removeEventListener('keydown', swallowEnter, { capture: true });
      assignRef(elementRef, null);
    };
  }, [element, marker, ariaLabel, blockSubmit, describedBy, elementRef]);
  return null;
}
