import { act, createEvent, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { useState } from 'react';
import { describe, expect, it, vi } from 'vitest';
import { renameChat } from './chatOperations';
import { DeleteSessionDialog } from './DeleteSessionDialog';
import { RenameSessionDialog, type SessionSummary } from './RenameSessionDialog';

const SESSION: SessionSummary = { id: 'c1', title: 'March close' };

function deferred() {
  let resolve!: () => void;
  let reject!: (error: Error) => void;
  const promise = new Promise<void>((done, fail) => {
    resolve = done;
    reject = fail;
  });
  return { promise, resolve, reject };
}

function renderRename(onRename: (id: string, title: string) => Promise<unknown>) {
  const onClose = vi.fn();
  render(<RenameSessionDialog session={SESSION} onClose={onClose} onRename={onRename} />);
  return { onClose, input: screen.getByTestId('session-rename-input') };
}

const pressEscape = (element: HTMLElement) => fireEvent(element, createEvent('cancel', element, { bubbles: false, cancelable: true }));
const pressBackdrop = (element: HTMLElement) => fireEvent.pointerDown(element, { clientX: 5, clientY: 5 });

describe('RenameSessionDialog', () => {
  it('opens with the title selected', async () => {
    const { input } = renderRename(() => Promise.resolve());
    await waitFor(() => expect(input).toHaveFocus());
    expect(input).toHaveValue('March close');
    expect((input as HTMLInputElement).selectionStart).toBe(0);
    expect((input as HTMLInputElement).selectionEnd).toBe('March close'.length);
  });

  it.each([
    { name: 'the unchanged title', typed: 'March close', error: null, title: 'Enter a different session name' },
    { name: 'the title with spaces around it', typed: '  March close  ', error: null, title: 'Enter a different session name' },
    { name: 'blanks', typed: '   ', error: 'Enter a session name.', title: 'Enter a session name' },
    { name: '81 characters', typed: 'x'.repeat(81), error: 'A session name cannot exceed 80 characters.', title: undefined },
  ])('sends no request for $name', async ({ typed, error, title }) => {
    const request = vi.fn<typeof fetch>();
    const { input, onClose } = renderRename((id, text) => renameChat(id, text, request));
    fireEvent.change(input, { target: { value: typed } });
    const submit = screen.getByTestId('session-rename-submit');
    if (title !== undefined) expect(submit).toHaveAttribute('title', title);
    fireEvent.submit(screen.getByTestId('session-rename-form'));
    if (error !== null) expect(await screen.findByTestId('session-rename-error')).toHaveTextContent(error);
    else expect(screen.queryByTestId('session-rename-error')).toBeNull();
    expect(request).not.toHaveBeenCalled();
    expect(onClose).not.toHaveBeenCalled();
    expect(input).toHaveValue(typed);
  });

  it('keeps the typed value and stays open when the server refuses', async () => {
    const request = vi.fn<typeof fetch>(() => Promise.resolve(new Response('{}', { status: 500 })));
    const { input, onClose } = renderRename((id, text) => renameChat(id, text, request));
    fireEvent.change(input, { target: { value: ' April close ' } });
    fireEvent.click(screen.getByTestId('session-rename-submit'));
    expect(await screen.findByTestId('session-rename-error')).toHaveTextContent('The session could not be renamed.');
    expect(input).toHaveValue(' April close ');
    expect(input).toHaveAttribute('aria-invalid', 'true');
    expect(onClose).not.toHaveBeenCalled();
    expect(request).toHaveBeenCalledTimes(1);
  });

  it('ignores Escape, the backdrop and a second save while saving, and closes once saved', async () => {
    const saving = deferred();
    const onRename = vi.fn(() => saving.promise);
    const { input, onClose } = renderRename(onRename);
    fireEvent.change(input, { target: { value: 'April close' } });
    fireEvent.click(screen.getByTestId('session-rename-submit'));
    const dialog = screen.getByTestId('session-rename-dialog');
    expect(screen.getByTestId('session-rename-submit')).toHaveTextContent('Saving…');
    expect(screen.getByTestId('session-rename-cancel')).toBeDisabled();
    pressEscape(dialog);
    pressBackdrop(dialog);
    fireEvent.submit(screen.getByTestId('session-rename-form'));
    expect(onClose).not.toHaveBeenCalled();
    expect(onRename).toHaveBeenCalledTimes(1);
    expect(onRename).toHaveBeenCalledWith('c1', 'April close');
    await act(async () => {
      saving.resolve();
      await saving.promise;
    });
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it('closes on Escape and on the backdrop while idle', () => {
    const { onClose } = renderRename(() => Promise.resolve());
    const dialog = screen.getByTestId('session-rename-dialog');
    pressEscape(dialog);
    pressBackdrop(dialog);
    expect(onClose).toHaveBeenCalledTimes(2);
  });
});

function DeleteHarness({ onDelete }: { onDelete: (id: string) => Promise<unknown> }) {
  const [session, setSession] = useState<SessionSummary | null>(null);
  return (
    <>
      <button type="button" onClick={() => setSession(SESSION)}>
        Options
      </button>
      <DeleteSessionDialog session={session} onClose={() => setSession(null)} onDelete={onDelete} />
    </>
  );
}

describe('DeleteSessionDialog', () => {
  it('focuses "Cancel", ignores the backdrop, and gives the focus back to the trigger', async () => {
    render(<DeleteHarness onDelete={() => Promise.resolve()} />);
    const trigger = screen.getByRole('button', { name: 'Options' });
    trigger.focus();
    fireEvent.click(trigger);
    const cancel = await screen.findByTestId('session-delete-cancel');
    await waitFor(() => expect(cancel).toHaveFocus());
    expect(screen.getByTestId('session-delete-dialog')).toHaveTextContent(
      'March close and its messages will be permanently deleted. This action cannot be undone.',
    );
    pressBackdrop(screen.getByTestId('session-delete-dialog'));
    expect(screen.getByTestId('session-delete-cancel')).toBeInTheDocument();
    fireEvent.click(cancel);
    await waitFor(() => expect(trigger).toHaveFocus());
  });

  it('shows the failure and stays open; Escape does nothing while deleting', async () => {
    const deleting = deferred();
    render(<DeleteHarness onDelete={() => deleting.promise} />);
    fireEvent.click(screen.getByRole('button', { name: 'Options' }));
    fireEvent.click(await screen.findByTestId('session-delete-confirm'));
    expect(screen.getByTestId('session-delete-confirm')).toHaveTextContent('Deleting…');
    pressEscape(screen.getByTestId('session-delete-dialog'));
    expect(screen.getByTestId('session-delete-confirm')).toBeDisabled();
    await act(async () => {
      deleting.reject(new Error('Chat is locked'));
      await deleting.promise.catch(() => undefined);
    });
    expect(await screen.findByRole('alert')).toHaveTextContent('Chat is locked');
    expect(screen.getByTestId('session-delete-confirm')).toBeEnabled();
  });
});
