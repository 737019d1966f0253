import { fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { DialogSurface } from './Dialog';

function renderDialog(props: Parameters<typeof DialogSurface>[0] = {}) {
  const onDismiss = vi.fn();
  render(
    <DialogSurface aria-label="Rename" onDismiss={onDismiss} {...props}>
      <input aria-label="Name" />
    </DialogSurface>,
  );
  const dialog = document.querySelector('dialog') as HTMLDialogElement;
  dialog.getBoundingClientRect = () => DOMRect.fromRect({ x: 100, y: 100, width: 300, height: 200 });
  return { dialog, onDismiss };
}

function pressEscape(dialog: HTMLDialogElement): Event {
  const event = new Event('cancel', { cancelable: true });
  fireEvent(dialog, event);
  return event;
}

describe('DialogSurface Escape', () => {
  it.each([
    { name: 'dismisses', props: {}, dismissed: true },
    { name: 'stays when dismissal is disabled', props: { isDismissDisabled: true }, dismissed: false },
    {
      name: 'stays when onCancel prevents the event',
      props: { onCancel: (event: { preventDefault: () => void }) => event.preventDefault() },
      dismissed: false,
    },
  ])('$name, and never lets the browser close it', ({ props, dismissed }) => {
    const { dialog, onDismiss } = renderDialog(props);
    const event = pressEscape(dialog);
    expect(event.defaultPrevented).toBe(true);
    expect(onDismiss).toHaveBeenCalledTimes(dismissed ? 1 : 0);
  });

  it('stays open when a file input inside closes its chooser without a pick', () => {
    const onCancel = vi.fn();
    const { onDismiss } = renderDialog({ onCancel });
    // The field inside stands for the file input: its "cancel" bubbles to the dialog.
    fireEvent(screen.getByLabelText('Name'), new Event('cancel', { bubbles: true, cancelable: true }));
    expect(onCancel).not.toHaveBeenCalled();
    expect(onDismiss).not.toHaveBeenCalled();
  });

  it('runs onCancel before onDismiss', () => {
    const calls: string[] = [];
    const { dialog } = renderDialog({ onCancel: () => calls.push('cancel'), onDismiss: () => calls.push('dismiss') });
    pressEscape(dialog);
    expect(calls).toEqual(['cancel', 'dismiss']);
  });
});

describe('DialogSurface pointer down', () => {
  it.each([
    { name: 'on the backdrop dismisses', at: { clientX: 20, clientY: 20 }, inner: false, props: {}, dismissed: true },
    { name: 'inside the box on the dialog itself does not', at: { clientX: 150, clientY: 150 }, inner: false, props: {}, dismissed: false },
    { name: 'on a field inside does not', at: { clientX: 20, clientY: 20 }, inner: true, props: {}, dismissed: false },
    { name: 'on the backdrop with dismissal disabled does not', at: { clientX: 20, clientY: 20 }, inner: false, props: { isDismissDisabled: true }, dismissed: false },
    {
      name: 'on the backdrop prevented by onPointerDown does not',
      at: { clientX: 20, clientY: 20 },
      inner: false,
      props: { onPointerDown: (event: { preventDefault: () => void }) => event.preventDefault() },
      dismissed: false,
    },
  ])('$name', ({ at, inner, props, dismissed }) => {
    const { dialog, onDismiss } = renderDialog(props);
    fireEvent.pointerDown(inner ? screen.getByLabelText('Name') : dialog, at);
    expect(onDismiss).toHaveBeenCalledTimes(dismissed ? 1 : 0);
  });
});

describe('DialogSurface look', () => {
  it('passes dialog attributes through and merges the caller classes', () => {
    renderDialog({ size: 'wide', className: 'max-w-[40rem]', id: 'rename' });
    const dialog = document.querySelector('dialog');
    expect(dialog).toHaveAttribute('id', 'rename');
    expect(dialog).toHaveAttribute('data-slot', 'dialog-surface');
    expect(dialog?.className).toContain('modal-surface');
    expect(dialog?.className).toContain('max-w-[40rem]');
    expect(dialog?.className).not.toContain('max-w-[36rem]');
  });
});
