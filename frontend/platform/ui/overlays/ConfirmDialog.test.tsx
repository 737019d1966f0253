import { act, fireEvent, render, screen, within } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { deferred } from '../../../testing/deferred';
import { ConfirmDialog, type ConfirmDialogProps } from './ConfirmDialog';

function renderConfirm(props: Partial<ConfirmDialogProps> = {}) {
  const action = deferred<undefined>();
  const onConfirm = vi.fn(() => action.promise);
  const onClose = vi.fn();
  const all: ConfirmDialogProps = {
    open: true,
    title: 'Delete "march.csv"?',
    description: 'This cannot be undone.',
    cancelLabel: 'Cancel',
    confirmLabel: 'Delete',
    busyLabel: 'Deleting…',
    busyTitle: 'Wait for the deletion to finish.',
    closeLabel: 'Close',
    failureText: (failure) => `Failed: ${failure instanceof Error ? failure.message : ''}`,
    onConfirm,
    onClose,
    ...props,
  };
  const view = render(<ConfirmDialog {...all} />);
  const dialog = screen.getByRole('alertdialog', { name: 'Delete "march.csv"?' });
  const button = (name: string) => within(dialog).getByRole('button', { name });
  const pressEscape = () => fireEvent(dialog, new Event('cancel', { cancelable: true }));
  return { action, onConfirm, onClose, dialog, button, pressEscape, rerender: (next: Partial<ConfirmDialogProps>) => view.rerender(<ConfirmDialog {...all} {...next} />) };
}

describe('ConfirmDialog', () => {
  it('opens with Cancel focused and its description read with it', () => {
    const { dialog, button } = renderConfirm();
    expect(button('Cancel')).toHaveFocus();
    expect(dialog).toHaveAccessibleDescription('This cannot be undone.');
  });

  it('runs the action once, and while it runs nothing dismisses the dialog', () => {
    const { onConfirm, onClose, button, pressEscape } = renderConfirm();
    fireEvent.click(button('Delete'));
    fireEvent.click(button('Deleting…'));
    expect(onConfirm).toHaveBeenCalledTimes(1);
    for (const name of ['Cancel', 'Deleting…', 'Close']) expect(button(name)).toBeDisabled();
    expect(button('Cancel')).toHaveAttribute('title', 'Wait for the deletion to finish.');
    fireEvent.click(button('Cancel'));
    pressEscape();
    expect(onClose).not.toHaveBeenCalled();
  });

  it('shows a failure inside and stays open with the focus on confirm; the next opening starts without it', async () => {
    const { action, onClose, dialog, button, pressEscape, rerender } = renderConfirm();
    fireEvent.click(button('Delete'));
    await act(async () => {
      action.reject(new Error('refused'));
      await Promise.resolve();
    });
    expect(within(dialog).getByRole('alert')).toHaveTextContent('Failed: refused');
    expect(button('Delete')).toBeEnabled();
    expect(button('Delete')).toHaveFocus();
    expect(onClose).not.toHaveBeenCalled();

    pressEscape();
    expect(onClose).toHaveBeenCalledTimes(1);
    rerender({ open: false });
    rerender({ open: true });
    expect(within(dialog).queryByRole('alert')).toBeNull();
  });

  it('closes once the action succeeded', async () => {
    const { action, onClose, button } = renderConfirm();
    fireEvent.click(button('Delete'));
    await act(async () => {
      action.resolve(undefined);
      await Promise.resolve();
    });
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it("follows an owner's own busy and error, and never closes for an action that returns nothing", () => {
    const onConfirm = vi.fn(() => undefined);
    const { onClose, dialog, button, pressEscape, rerender } = renderConfirm({ onConfirm });
    fireEvent.click(button('Delete'));
    expect(onConfirm).toHaveBeenCalledTimes(1);
    rerender({ onConfirm, busy: true });
    expect(button('Deleting…')).toBeDisabled();
    pressEscape();
    expect(onClose).not.toHaveBeenCalled();
    rerender({ onConfirm, busy: false, error: 'Memory could not be forgotten.' });
    expect(within(dialog).getByRole('alert')).toHaveTextContent('Memory could not be forgotten.');
    expect(button('Delete')).toHaveFocus();
    expect(onClose).not.toHaveBeenCalled();
  });
});
