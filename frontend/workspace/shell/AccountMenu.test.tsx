import { act, cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { deferred, type Deferred } from '../../testing/deferred';

// The menu's list, held or failing as each test says; each test loads the menu afresh.
const list = vi.hoisted(() => ({
  arrival: null as Deferred<undefined> | null,
  failure: null as Error | null,
}));

// The menu's on-demand load, failing as a browser fails to fetch a module.
vi.mock('../../platform/routing', async (importOriginal) => {
  const platform = await importOriginal<typeof import('../../platform/routing')>();
  return {
    ...platform,
    onDemandModule: <Module,>(importModule: () => Promise<Module>) =>
      platform.onDemandModule(() => (list.failure !== null ? Promise.reject(list.failure) : importModule())),
  };
});

// The design system stays one module across the tests' module resets: the stand-in list, loaded
// once, draws its item with the same menu parts as the menu that holds it.
vi.mock('../../platform/ui', async (importOriginal) => importOriginal());

vi.mock('./AccountMenuContent', async () => {
  await list.arrival?.promise;
  const { DropdownMenuItem } = await import('../../platform/ui');
  return {
    AccountMenuItems: () => <DropdownMenuItem>Settings</DropdownMenuItem>,
  };
});

vi.mock('../../identity', () => ({
  useAuthSession: () => ({ data: { user: { name: 'Ada Moreau', email: 'ada@example.test' } } }),
  useActiveOrganization: () => ({ data: { id: 'org-1', name: 'Northwind' } }),
  useMyOrganizations: () => [],
  refetchActiveOrganization: () => Promise.resolve(),
}));

async function renderInFooter() {
  const { AccountMenu } = await import('./AccountMenu');
  const view = render(
    <footer>
      <AccountMenu />
    </footer>,
  );
  const footer = view.container.querySelector('footer') as HTMLElement;
  return { footer, trigger: () => within(footer).getByRole('button', { name: 'Account and session' }) };
}

function press(key: string) {
  fireEvent.keyDown(document.activeElement ?? document.body, { key });
}

/** Opens the menu with Enter while its items are held; returns the menu holding their place. */
async function openWhileItemsLoad() {
  const arrival = deferred<undefined>();
  list.arrival = arrival;
  const { trigger } = await renderInFooter();
  trigger().focus();
  press('Enter');
  return { trigger, waiting: await screen.findByRole('menu'), arrival };
}

beforeEach(() => {
  vi.resetModules();
  // Nothing loads while the page is idle: only opening the menu loads its list.
  vi.stubGlobal('requestIdleCallback', () => 0);
  vi.stubGlobal('cancelIdleCallback', () => undefined);
  list.arrival = null;
  list.failure = null;
});

afterEach(() => {
  // Unmounted before the idle stubs go: the unmount cancels the idle preload.
  cleanup();
  vi.unstubAllGlobals();
});

describe('the account menu before its list is in', () => {
  it('offers a reload inside the menu when the list fails to load, and leaves nothing behind once closed', async () => {
    // React reports the failure the boundary catches.
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    list.failure = new TypeError('Failed to fetch dynamically imported module: /assets/AccountMenuContent-1.js');
    const { footer, trigger } = await renderInFooter();
    trigger().focus();
    press('Enter');

    const reload = await screen.findByRole('menuitem', { name: 'Reload' });
    const menu = screen.getByRole('menu');
    expect(menu).toContainElement(reload);
    expect(menu.querySelector('[aria-busy]')).toBeNull();
    expect(footer.contains(menu)).toBe(false);
    expect(screen.queryByTestId('on-demand-load-failed')).toBeNull();

    press('Escape');
    await waitFor(() => expect(screen.queryByRole('menu')).toBeNull());
    expect(trigger()).toHaveAttribute('aria-expanded', 'false');
    expect(within(footer).getAllByRole('button')).toEqual([trigger()]);
    expect(screen.queryByText('Reload')).toBeNull();
  });

  it('closes with Escape while the list loads, and does not open again when the list arrives', async () => {
    const { trigger, waiting, arrival } = await openWhileItemsLoad();
    expect(within(waiting).getByText('Ada Moreau').closest('[aria-busy="true"]')).not.toBeNull();
    press('Escape');
    await waitFor(() => expect(trigger()).toHaveAttribute('aria-expanded', 'false'));
    expect(screen.queryByRole('menu')).toBeNull();
    const focused = document.activeElement;

    arrival.resolve(undefined);
    await act(() => import('./AccountMenuContent'));
    expect(screen.queryByRole('menu')).toBeNull();
    expect(trigger()).toHaveAttribute('aria-expanded', 'false');
    expect(document.activeElement).toBe(focused);
  });

  it('stays open as the same menu when the items arrive while it is open', async () => {
    const { trigger, waiting, arrival } = await openWhileItemsLoad();

    arrival.resolve(undefined);
    await act(() => import('./AccountMenuContent'));
    expect(await within(waiting).findByRole('menuitem', { name: 'Settings' })).toBeInTheDocument();
    expect(screen.getByRole('menu')).toBe(waiting);
    expect(waiting.querySelector('[aria-busy]')).toBeNull();
    expect(trigger()).toHaveAttribute('aria-expanded', 'true');
    expect(waiting).toContainElement(document.activeElement as HTMLElement);
  });
});
