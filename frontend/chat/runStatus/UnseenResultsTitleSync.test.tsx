import { render, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { FakeShell } from '../../testing/fakeShell';
import { parseChatRunStatuses } from './chatRunStatuses';
import { UnseenResultsTitleSync } from './UnseenResultsTitleSync';

afterEach(() => FakeShell.uninstall());

function statuses(unseen: number) {
  const items = Array.from({ length: unseen }, (_, index) => ({ chatId: `c${index}`, runId: `r${index}`, status: 'completed', indicator: 'unseen_result' }));
  items.push({ chatId: 'w', runId: 'rw', status: 'running', indicator: 'working' });
  return [...parseChatRunStatuses({ items }).values()];
}

describe('UnseenResultsTitleSync', () => {
  it('shows three unseen results as "(3) Quarlent Code" with the badge 3, none as the plain title, and resets both when it goes away', async () => {
    const shell = new FakeShell().install();
    const view = render(<UnseenResultsTitleSync statuses={statuses(3)} />);
    await waitFor(() => expect(shell.badge).toBe(3));
    expect(document.title).toBe('(3) Quarlent Code');
    view.rerender(<UnseenResultsTitleSync statuses={statuses(0)} />);
    await waitFor(() => expect(shell.callsOf('desktop_set_badge')).toHaveLength(2));
    expect(document.title).toBe('Quarlent Code');
    view.rerender(<UnseenResultsTitleSync statuses={statuses(1)} />);
    await waitFor(() => expect(shell.badge).toBe(1));
    view.unmount();
    await waitFor(() => expect(shell.badge).toBe(0));
    expect(document.title).toBe('Quarlent Code');
  });
});
