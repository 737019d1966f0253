// The frame of a command palette; searching, grouping and keys belong to each palette's owner.
import type { ComponentPropsWithRef } from 'react';
import { INSET_FOCUS_RING_CLASSES } from '../focusRing';
import { mergeClassNames } from '../mergeClassNames';
import { Slot } from '../Slot';

/** The panel look of a palette (popover fill, elevation, compact spacing). */
export const commandPanelClassName = 'command-panel command-luma';

/** A palette row: full width, left-aligned 0.875 rem text, a 2 px ring outline on keyboard focus. */
export const commandOptionClassName = `command-option cursor-pointer ${INSET_FOCUS_RING_CLASSES}`;

export function Command({ className, ...props }: ComponentPropsWithRef<'div'>) {
  return <div data-slot="command" className={mergeClassNames('flex h-full flex-col', className)} {...props} />;
}

export function CommandHeader({ className, ...props }: ComponentPropsWithRef<'div'>) {
  return <div data-slot="command-header" className={mergeClassNames('command-header flex shrink-0 items-center', className)} {...props} />;
}

export function CommandList({ className, ...props }: ComponentPropsWithRef<'div'>) {
  return <div data-slot="command-list" className={mergeClassNames('command-list', className)} {...props} />;
}

export function CommandFooter({ className, ...props }: ComponentPropsWithRef<'div'>) {
  return (
    <div data-slot="command-footer" className={mergeClassNames('command-footer flex items-center gap-3', className)} {...props} />
  );
}

export interface CommandItemProps extends ComponentPropsWithRef<'button'> {
  asChild?: boolean;
}

export function CommandItem({ asChild = false, className, type = 'button', ...props }: CommandItemProps) {
  const classes = mergeClassNames(commandOptionClassName, className);
  if (asChild) {
    const { ref, ...rest } = props;
    return <Slot data-slot="command-item" className={classes} ref={ref} {...rest} />;
  }
  return <button data-slot="command-item" type={type} className={classes} {...props} />;
}
