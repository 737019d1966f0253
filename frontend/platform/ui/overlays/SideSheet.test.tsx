// The side sheet's dismissals and where the focus goes when it closes.
import { fireEvent, render, screen } from '@testing-library/react';
import { useState } from 'react';
import { describe, expect, it } from 'vitest';
import { SideSheet } from './SideSheet';

function Harness({ keepOpener = true }: { keepOpener?: boolean }) {
  const [open, setOpen] = useState(false);
  const [showOpener, setShowOpener] = useState(true);
  return (
    <>
      {showOpener ? (
        <button type="button" onClick={() => setOpen(true)}>
          Open
        </button>
      ) : null}
      <button type="button">Elsewhere</button>
      {open ? (
        <SideSheet
          title="Project access"
          description="Where Ada has access."
          closeLabel="Close"
          onClose={() => {
            if (!keepOpener) setShowOpener(false);
            setOpen(false);
          }}
        >
          <p>Body</p>
        </SideSheet>
      ) : null}
    </>
  );
}

function openSheet(): HTMLElement {
  const opener = screen.getByRole('button', { name: 'Open' });
  opener.focus();
  fireEvent.click(opener);
  return screen.getByRole('dialog', { name: 'Project access' });
}

describe('SideSheet', () => {
  it.each([
    { name: 'Escape', dismiss: (sheet: HTMLElement) => fireEvent(sheet, new Event('cancel', { cancelable: true })) },
    { name: 'a press outside its box', dismiss: (sheet: HTMLElement) => fireEvent.pointerDown(sheet, { clientX: -5, clientY: 10 }) },
    { name: 'the close button', dismiss: () => fireEvent.click(screen.getByRole('button', { name: 'Close' })) },
  ])('closes on $name and gives the focus back to the opener', ({ dismiss }) => {
    render(<Harness />);
    const sheet = openSheet();
    expect(sheet).toHaveAccessibleDescription('Where Ada has access.');
    dismiss(sheet);
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(screen.getByRole('button', { name: 'Open' })).toHaveFocus();
  });

  it('stays open on a press inside its body', () => {
    render(<Harness />);
    openSheet();
    fireEvent.pointerDown(screen.getByText('Body'));
    expect(screen.getByRole('dialog', { name: 'Project access' })).toBeInTheDocument();
  });

  it('gives the focus to nothing in particular when the opener left the document', () => {
    render(<Harness keepOpener={false} />);
    openSheet();
    fireEvent.click(screen.getByRole('button', { name: 'Close' }));
    expect(screen.queryByRole('button', { name: 'Open' })).toBeNull();
    expect(screen.getByRole('button', { name: 'Elsewhere' })).not.toHaveFocus();
  });
});
