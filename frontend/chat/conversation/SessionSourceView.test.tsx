import { fireEvent, screen, waitFor } from '@testing-library/react';
import { Route, Routes } from 'react-router';
import { describe, expect, it, vi } from 'vitest';
import { renderRoutesAt, setUpPageWorld, signIn } from '../../testing/pageWorld';
import { SessionSourceResolver } from './SessionSourceView';

const world = setUpPageWorld();

function renderSource(sourceId: string) {
  const onResolved = vi.fn();
  const onUnavailable = vi.fn();
  renderRoutesAt(
    '/chats/chat-1',
    <Routes>
      <Route path="*" element={<SessionSourceResolver chatId="chat-1" sourceId={sourceId} onResolved={onResolved} onUnavailable={onUnavailable} />} />
    </Routes>,
  );
  return { onResolved, onUnavailable };
}

function seed() {
  const { user, organizations } = signIn(world, { organizations: [{ name: 'Northwind' }], active: 0 });
  world.server.artifacts.add({ id: 'art-1', chatId: 'chat-1', organizationId: organizations[0]?.id ?? '', authorId: user.id, title: 'Close summary', html: '<h1>Close</h1>', version: 3 });
}

describe("an artifact's source tab", () => {
  it('names its tab and offers sharing, whose export has the loaded HTML', async () => {
    seed();
    const { onResolved, onUnavailable } = renderSource('artifact:art-1');
    fireEvent.click(await screen.findByRole('button', { name: 'Share' }));
    expect(screen.getByText('Artifact · v3')).toBeInTheDocument();
    expect(onResolved).toHaveBeenCalledWith('Close summary');
    fireEvent.click(screen.getByRole('tab', { name: 'Export' }));
    await waitFor(() => expect(screen.getByRole('button', { name: /Markdown/ })).toBeEnabled());
    expect(onUnavailable).not.toHaveBeenCalled();
  });

  it('closes the tab of an artifact the chat no longer lists', async () => {
    seed();
    const { onUnavailable } = renderSource('artifact:gone');
    await waitFor(() => expect(onUnavailable).toHaveBeenCalledTimes(1));
    expect(screen.queryByRole('button', { name: 'Share' })).toBeNull();
  });
});
