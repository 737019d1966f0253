// The modal surface on the page's native dialog element. The owner opens and closes the element;
// the surface only reports the user's wish to dismiss it.
import { cva } from 'class-variance-authority';
import { X } from 'lucide-react';
import { useCallback, useState, type ComponentPropsWithRef, type KeyboardEvent, type PointerEvent, type SyntheticEvent } from 'react';
import { tabbable } from 'tabbable';
import { Button, type ButtonProps } from '../Button';
import { FOCUS_RING_CLASSES } from '../focusRing';
import { mergeClassNames } from '../mergeClassNames';
import { DropdownPortalContext, SelectPortalContext } from './portalContexts';
import { Tooltip, TooltipContent, TooltipTrigger } from './Tooltip';

const DIALOG_LOOK =
  'modal-surface m-auto rounded-(--modal-radius) bg-popover p-(--modal-space) text-sm text-popover-foreground outline-none max-h-[calc(100dvh-2rem)] overflow-y-auto backdrop:bg-foreground/20 backdrop:backdrop-blur-sm';

export const DIALOG_SURFACE_VARIANTS = /* @__PURE__ */ cva(mergeClassNames(DIALOG_LOOK, 'w-[calc(100vw-2rem)]'), {
  variants: {
    size: {
      default: 'max-w-[28rem]',
      wide: 'max-w-[36rem]',
    },
  },
  defaultVariants: { size: 'default' },
});

/** A modal laid out as a column with a fixed header and footer. */
export const COLUMN_MODAL_SURFACE_CLASS = mergeClassNames(
  DIALOG_LOOK,
  'w-[calc(100vw-2rem)] max-w-[32rem] overflow-hidden p-0 [&:not([open])]:hidden flex-col open:flex',
);

export interface DialogSurfaceProps extends Omit<ComponentPropsWithRef<'dialog'>, 'onCancel'> {
  onDismiss?: () => void;
  isDismissDisabled?: boolean;
  size?: 'default' | 'wide';
  /** Runs first on Escape; preventing the event keeps the dialog. */
  onCancel?: (event: SyntheticEvent<HTMLDialogElement>) => void;
}

/**
 * Keeps Tab inside a modal: from its last control Tab goes to the first, and Shift+Tab from the
 * first to the last. The browser would otherwise give a stop to the page behind, which the modal
 * makes inert, so the focus lands on nothing.
 */
function wrapTabInside(event: KeyboardEvent<HTMLDialogElement>): void {
  if (event.key !== 'Tab' || event.altKey || event.ctrlKey || event.metaKey) return;
  const stops = tabbable(event.currentTarget);
  const first = stops[0];
  const last = stops.at(-1);
  if (first === undefined || last === undefined) {
    event.preventDefault();
    return;
  }
  const active = event.currentTarget.ownerDocument.activeElement;
  const leaving = event.shiftKey ? active === first || active === event.currentTarget : active === last;
  if (!leaving) return;
  event.preventDefault();
  (event.shiftKey ? last : first).focus();
}

/** True when the point lies outside the element's box, that is, on a modal dialog's backdrop. */
function isOutsideBox(element: HTMLElement, x: number, y: number): boolean {
  const box = element.getBoundingClientRect();
  return x < box.left || x > box.right || y < box.top || y > box.bottom;
}

export function DialogSurface({
  onDismiss,
  isDismissDisabled = false,
  size,
  onCancel,
  onPointerDown,
  onKeyDown,
  className,
  children,
  ref,
  ...props
}: DialogSurfaceProps) {
  // Menus and selects opened inside render into the dialog, which lies in the top layer.
  const [element, setElement] = useState<HTMLDialogElement | null>(null);
  const setRefs = useCallback(
    (node: HTMLDialogElement | null) => {
      setElement(node);
      if (typeof ref === 'function') return ref(node);
      if (ref) ref.current = node;
      return undefined;
    },
    [ref],
  );

  const handleCancel = (event: SyntheticEvent<HTMLDialogElement>) => {
    // A file input inside sends a bubbling "cancel" when its chooser is closed without a pick; only
    // the dialog's own (Escape) dismisses it.
    if (event.target !== event.currentTarget) return;
    onCancel?.(event);
    const wasPrevented = event.defaultPrevented;
    // The owner's state decides whether the dialog is open; the browser never closes it.
    event.preventDefault();
    if (wasPrevented || isDismissDisabled) return;
    onDismiss?.();
  };

  const handlePointerDown = (event: PointerEvent<HTMLDialogElement>) => {
    onPointerDown?.(event);
    if (event.defaultPrevented || isDismissDisabled) return;
    if (event.target !== event.currentTarget) return;
    if (isOutsideBox(event.currentTarget, event.clientX, event.clientY)) onDismiss?.();
  };

  const handleKeyDown = (event: KeyboardEvent<HTMLDialogElement>) => {
    onKeyDown?.(event);
    // Menus and editors inside that use Tab themselves prevent its default.
    if (!event.defaultPrevented) wrapTabInside(event);
  };

  return (
    <dialog
      ref={setRefs}
      data-slot="dialog-surface"
      className={mergeClassNames(DIALOG_SURFACE_VARIANTS({ size }), className)}
      onCancel={handleCancel}
      onPointerDown={handlePointerDown}
      onKeyDown={handleKeyDown}
      {...props}
    >
      <DropdownPortalContext value={element}>
        <SelectPortalContext value={element}>{children}</SelectPortalContext>
      </DropdownPortalContext>
    </dialog>
  );
}

export function DialogCloseButton({ className, children, ...props }: ButtonProps) {
  return (
    <Button
      data-slot="dialog-close"
      variant="ghost"
      size="icon"
      className={mergeClassNames(
        'absolute top-(--modal-close-offset) right-(--modal-close-offset) size-(--modal-close-size) text-muted-foreground',
        'hover:bg-muted hover:text-foreground disabled:opacity-50',
        className,
      )}
      {...props}
    >
      {children ?? <X />}
    </Button>
  );
}

export function ModalCloseButton({ className, children, type = 'button', ...props }: ComponentPropsWithRef<'button'>) {
  return (
    <button
      data-slot="modal-close"
      type={type}
      className={mergeClassNames(
        'inline-flex size-(--modal-close-size) shrink-0 cursor-pointer items-center justify-center rounded-full bg-(--modal-close-background) text-muted-foreground',
        'transition-colors duration-(--dur-fast) hover:bg-muted hover:text-foreground',
        FOCUS_RING_CLASSES,
        'disabled:cursor-not-allowed disabled:opacity-50 [&_svg]:size-4',
        className,
      )}
      {...props}
    >
      {children ?? <X aria-hidden />}
    </button>
  );
}

export interface DialogTitleWithTooltipProps extends ComponentPropsWithRef<'h2'> {
  /** Where the tooltip renders; a dialog passes its own element so it shows above it. */
  container?: HTMLElement | null;
}

/** A one-line dialog title with the whole title in a tooltip; needs a tooltip provider above it. */
export function DialogTitleWithTooltip({ container, className, children, ...props }: DialogTitleWithTooltipProps) {
  return (
    <Tooltip>
      <TooltipTrigger asChild>
        <h2
          data-slot="dialog-title"
          data-no-truncation-tooltip=""
          className={mergeClassNames('truncate text-base leading-5 font-medium text-foreground', className)}
          {...props}
        >
          {children}
        </h2>
      </TooltipTrigger>
      <TooltipContent container={container} className="max-w-[24rem] break-words whitespace-normal">
        {children}
      </TooltipContent>
    </Tooltip>
  );
}
