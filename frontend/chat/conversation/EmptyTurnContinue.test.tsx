import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { deferred } from '../../testing/deferred';
import { EmptyTurnContinue, isEmptyTurnReply } from './EmptyTurnContinue';

describe('an empty turn', () => {
  it.each([
    { name: 'the fixed reply', text: "I couldn't complete this step. Press Continue to try again.", empty: true },
    { name: 'the fixed reply with a line break after it', text: "I couldn't complete this step. Press Continue to try again.\n", empty: true },
    { name: 'a text with the marker', text: 'Reading the ledger [Empty turn]', empty: true },
    { name: 'a reply that only mentions Continue', text: 'Press Continue in the bank portal to confirm the transfer.', empty: false },
    { name: 'the fixed reply inside a longer answer', text: "Done. I couldn't complete this step. Press Continue to try again.", empty: false },
  ])('$name: $empty', ({ text, empty }) => {
    expect(isEmptyTurnReply(text)).toBe(empty);
  });

  it('"Continue" sends once and is busy until the send settles', async () => {
    const send = deferred<undefined>();
    let sends = 0;
    render(
      <EmptyTurnContinue
        onContinue={() => {
          sends += 1;
          return send.promise;
        }}
      />,
    );
    const button = screen.getByRole('button', { name: 'Continue' });
    expect(button.id).toBe('empty-turn-continue');
    fireEvent.click(button);
    expect(button).toBeDisabled();
    fireEvent.click(button);
    expect(sends).toBe(1);
    send.reject(new Error('The agent turn could not be completed'));
    await waitFor(() => expect(button).toBeEnabled());
  });
});
