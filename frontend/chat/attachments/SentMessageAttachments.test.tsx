import { fireEvent, render, screen, within } from '@testing-library/react';

import { describe, expect, it } from 'vitest';
import type { DisplayAttachment } from '../messages/displayMessage';
import { SentMessageAttachments } from './SentMessageAttachments';

const sent = (id: string, name: string, type: 'image' | 'document' = 'document'): DisplayAttachment => ({
  id,
  type,
  name,
  contentType: 'text/csv',
  status: { type: 'complete' },
  content: [{ type: 'file', filename: name, mimeType: 'text/csv', data: '' }],
});

describe('the files under a sent message', () => {
  it('shows each file with its last extension in capitals, and none for a name without a dot', () => {
    render(<SentMessageAttachments attachments={[sent('m1-att-0', 'march.close.xlsx'), sent('m1-att-1', 'NOTES')]} />);
    const cards = within(screen.getByRole('list', { name: 'Attached files' })).getAllByRole('listitem');
    expect(cards.map((card) => card.textContent)).toEqual(['march.close.xlsxXLSX', 'NOTES']);
    expect(screen.queryByRole('button')).not.toBeInTheDocument();
  });

  it('opens a file\'s detail from its card in a chat', async () => {
    render(<SentMessageAttachments chatId="c-1" attachments={[sent('m1-upload-u-7', 'statement.pdf')]} />);
    fireEvent.click(screen.getByRole('button', { name: 'statement.pdf' }));
    const dialog = await screen.findByRole('dialog', {}, { timeout: 10_000 });
    // The detail loads on demand; a file the chat's uploads do not know shows its name alone.
    expect(await within(dialog).findByText('statement.pdf', {}, { timeout: 10_000 })).toHaveAttribute('id', 'chat-sent-file-detail-unknown');
  });
});
