import { render, waitFor } from '@testing-library/react';
import { MemoryRouter, useLocation, useNavigationType, type Location } from 'react-router';
import { useEffect } from 'react';
import { afterEach, describe, expect, it } from 'vitest';
import { appSurfaceKinds, inventoriesOf } from '../../testing/surfaceKinds';
import { useProjectWorkspace } from './useProjectWorkspace';
import { WorkspaceLayoutProvider } from '../layout/WorkspaceLayoutProvider';
import { chatWorkspaceScope } from '../surfaces/workspaceScopes';

afterEach(() => {
  localStorage.clear();
});

let seen: { location: Location; type: string } | null = null;
const kinds = appSurfaceKinds();
const inventories = inventoriesOf(kinds, {});

function Workspace({ chatId }: { chatId: string }) {
  useProjectWorkspace({ kinds, workspaceScope: chatWorkspaceScope(chatId), projectId: 'p1', chatId, inventories });
  const location = useLocation();
  const type = useNavigationType();
  useEffect(() => {
    seen = { location, type };
  });
  return null;
}

describe('the workspace\'s corrections of the location', () => {
  it('keep the navigation state and the fragment of a chat just opened', async () => {
    const entryState = { createdChat: { id: 'c1', title: 'Plan' }, projectName: 'Ledger' };
    render(
      <MemoryRouter initialEntries={[{ pathname: '/chats/c1', search: '?thread=old&view=wide', hash: '#m-5', state: entryState }]}>
        <WorkspaceLayoutProvider workspaceScope={chatWorkspaceScope('c1')}>
          <Workspace chatId="c1" />
        </WorkspaceLayoutProvider>
      </MemoryRouter>,
    );
    await waitFor(() => expect(seen?.location.search).toBe('?view=wide'));
    expect(seen?.type).toBe('REPLACE');
    expect(seen?.location.pathname).toBe('/chats/c1');
    expect(seen?.location.hash).toBe('#m-5');
    expect(seen?.location.state).toEqual(entryState);
  });
});
