// The chat's page against the fake server: the standalone road (load, the first turn sent once,
// the reply streamed into the live turn and replaced by the stored one without a duplicate).
import { screen, waitFor } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { renderRoutesAt, setUpPageWorld, signIn } from '../../testing/pageWorld';
import { setPendingSend } from '../runs/pendingSends';

const world = setUpPageWorld();

class NoResizeObserver {
  observe(): void {}
  unobserve(): void {}
  disconnect(): void {}
}

beforeEach(() => {
  vi.stubGlobal('ResizeObserver', NoResizeObserver);
});

describe('the chat page', () => {
  it('sends the first turn once and shows the stored reply in place of the live one', async () => {
    const { organizations } = signIn(world, { organizations: [{ name: 'Northwind' }], active: 0 });
    const chat = world.server.chats.add({
      organizationId: organizations[0]!.id,
      title: 'Ledger',
      messages: [
        { role: 'user', content: 'Open the ledger' },
        { role: 'assistant', content: 'The ledger is open.' },
      ],
    });
    world.server.agent.turn = { reply: 'Three entries do not match.', pauseMs: 5 };
    setPendingSend(chat.id, { content: 'Compare it with the bank', files: [], key: 'first-key' });
    renderRoutesAt(`/chats/${chat.id}`);
    expect(await screen.findByText('The ledger is open.')).toBeInTheDocument();
    await waitFor(() => expect(world.server.chats.chats.get(chat.id)?.messages).toHaveLength(4), { timeout: 5000 });
    await waitFor(() => expect(screen.getAllByText('Three entries do not match.')).toHaveLength(1), { timeout: 5000 });
    expect(screen.getAllByText('Compare it with the bank')).toHaveLength(1);
    expect(world.server.agentRuns.startKeys).toEqual(['first-key']);
  });
});
