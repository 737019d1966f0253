// A scope's active App: the location and the stored tabs kept in step, the agent's open and close
// actions, and the App's name from the server with the fetch for a previous App aborted, read again
// when an App's declaration changes.
import { act, render, waitFor } from '@testing-library/react';
import { RouterProvider, createMemoryRouter } from 'react-router';
import { describe, expect, it } from 'vitest';
import { APP_DECLARATION_CHANGED_EVENT, dispatchWindowEvent } from '../../platform/events';
import { setUpPageWorld, signIn } from '../../testing/pageWorld';
import { useChatActiveApp, type ChatActiveApp } from './useChatActiveApp';
import { EMPTY_WORKSPACE_TABS, readWorkspaceTabs, saveWorkspaceTabs } from './workspaceTabs';

const world = setUpPageWorld();
const SCOPE = 'chat:c1';

function renderAt(address: string) {
  const seen: { current: ChatActiveApp | null } = { current: null };
  function Probe() {
    seen.current = useChatActiveApp(SCOPE);
    return null;
  }
  const router = createMemoryRouter([{ path: '/chats/:chatId', element: <Probe /> }], { initialEntries: [address] });
  render(<RouterProvider router={router} />);
  const hook = () => {
    if (!seen.current) throw new Error('not rendered');
    return seen.current;
  };
  return { router, hook, search: () => router.state.location.search };
}

function storeTabs(activeSurface: string | null, openAppIds: string[], appLabels: Record<string, string> = {}) {
  saveWorkspaceTabs(SCOPE, { ...EMPTY_WORKSPACE_TABS, activeSurface, openAppIds, appLabels });
}

describe('useChatActiveApp', () => {
  it('writes a stored App into a location without "surface", replacing the entry', async () => {
    window.localStorage.clear();
    storeTabs('app:legacy', ['legacy'], { legacy: 'Budget' });
    const { router, hook, search } = renderAt('/chats/c1');
    await waitFor(() => expect(search()).toBe('?surface=app%3Alegacy'));
    expect(router.state.historyAction).toBe('REPLACE');
    expect(hook()).toMatchObject({ appId: 'legacy', appName: 'Budget' });
  });

  it.each([
    ['an App in "surface" wins over the stored one', '/chats/c1?surface=app:other', 'other'],
    ['another surface means no App', '/chats/c1?surface=documents', undefined],
  ])('%s', (_case, address, appId) => {
    window.localStorage.clear();
    storeTabs('app:legacy', ['legacy']);
    const { hook } = renderAt(address);
    expect(hook().appId).toBe(appId);
  });

  it('stores the App of "surface" as active and open', async () => {
    window.localStorage.clear();
    renderAt('/chats/c1?surface=app:fresh');
    await waitFor(() => expect(readWorkspaceTabs(SCOPE)).toMatchObject({ activeSurface: 'app:fresh', openAppIds: ['fresh'] }));
  });

  it('opens and closes Apps on the agent’s actions, removing "surface" only when it names the closed App', async () => {
    window.localStorage.clear();
    const { router, hook, search } = renderAt('/chats/c1?surface=documents');
    act(() => hook().applyClientAction({ type: 'open_surface', surface: 'app:budget' }));
    expect(search()).toBe('?surface=app%3Abudget');
    expect(router.state.historyAction).toBe('PUSH');
    expect(readWorkspaceTabs(SCOPE)).toMatchObject({ activeSurface: 'app:budget', openAppIds: ['budget'] });

    act(() => hook().applyClientAction({ type: 'open_surface', surface: 'documents' }));
    act(() => hook().applyClientAction({ type: 'close_surface', surface: 'app:elsewhere' }));
    expect(search()).toBe('?surface=app%3Abudget');

    act(() => hook().closeActiveApp());
    await waitFor(() => expect(search()).toBe(''));
    expect(readWorkspaceTabs(SCOPE)).toMatchObject({ activeSurface: null, openAppIds: [] });
    expect(hook().appId).toBeUndefined();
  });

  it('names a declared App from the server, storing the name, and drops the fetch of an App left behind', async () => {
    window.localStorage.clear();
    signIn(world);
    const first = world.server.projectApps.addApp('p1', { id: 'one', name: '  First app ' });
    world.server.projectApps.addApp('p1', { id: 'two', name: 'Second app' });
    const held = world.server.holdNext('GET', `/apps/${first.id}`);
    const { router, hook } = renderAt('/chats/c1?surface=app:aa:one');
    await held.arrived;
    await act(() => router.navigate('/chats/c1?surface=app:aa:two'));
    await waitFor(() => expect(hook().appName).toBe('Second app'));
    held.release();
    await waitFor(() => expect(readWorkspaceTabs(SCOPE).appLabels).toEqual({ 'aa:two': 'Second app' }));
    await act(() => router.navigate('/chats/c1?surface=app:aa:one'));
    await waitFor(() => expect(hook().appName).toBe('First app'));
  });

  it('names the App anew, in the stored tabs too, when an App’s declaration changes', async () => {
    window.localStorage.clear();
    signIn(world);
    const app = world.server.projectApps.addApp('p1', { id: 'budget', name: 'Budget' });
    const { hook } = renderAt('/chats/c1?surface=app:aa:budget');
    await waitFor(() => expect(hook().appName).toBe('Budget'));
    app.name = 'Budget 2027';
    act(() => dispatchWindowEvent(APP_DECLARATION_CHANGED_EVENT));
    await waitFor(() => expect(hook().appName).toBe('Budget 2027'));
    expect(readWorkspaceTabs(SCOPE).appLabels).toEqual({ 'aa:budget': 'Budget 2027' });
  });
});
