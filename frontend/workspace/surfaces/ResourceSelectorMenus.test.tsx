// The "Open tab" submenus: each submenu's row for each state of its list, the Apps that can be
// opened with the open ones marked, and the tables that did load on a partial failure.
import { fireEvent, render, screen, within } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { DropdownMenu, DropdownMenuContent, DropdownMenuTrigger } from '../../platform/ui';
import { appSurfaceKinds, inventoriesOf, readyLists, table, type InventoryLists } from '../../testing/surfaceKinds';
import { ResourceSelectorMenus } from './ResourceSelectorMenus';

async function openSubmenu(lists: InventoryLists, submenu: string, options: { open?: Record<string, string[]>; offerAgents?: boolean } = {}) {
  const kinds = appSurfaceKinds({ offerAgents: options.offerAgents ?? true });
  const retry = vi.fn<(kinds?: readonly string[]) => void>();
  const onOpen = vi.fn();
  render(
    <DropdownMenu>
      <DropdownMenuTrigger>Open tab</DropdownMenuTrigger>
      <DropdownMenuContent>
        <ResourceSelectorMenus kinds={kinds} inventories={inventoriesOf(kinds, lists, retry)} openIds={(kind) => options.open?.[kind] ?? []} onOpen={onOpen} />
      </DropdownMenuContent>
    </DropdownMenu>,
  );
  fireEvent.pointerDown(screen.getByRole('button', { name: 'Open tab' }), { button: 0, pointerType: 'mouse' });
  // The menu's code loads on demand: the menu opens once it is in.
  fireEvent.keyDown(await screen.findByRole('menuitem', { name: submenu }), { key: 'ArrowRight' });
  const content = screen.getAllByRole('menu').at(-1);
  if (!content) throw new Error('no submenu');
  return { retry, onOpen, menu: within(content) };
}

/** Ready lists but one, which has the status and no items (an empty list when ready). */
function withList(kind: string, status: 'loading' | 'error' | 'ready'): InventoryLists {
  return { ...readyLists(), [kind]: { status, items: status === 'ready' ? [] : null } };
}

describe('ResourceSelectorMenus', () => {
  it.each([
    ['Automations', 'automation', 'loading', 'resource-menu-automation-loading', 'Loading automations'],
    ['Automations', 'automation', 'error', 'resource-menu-automation-error', 'Could not load Automations'],
    ['Automations', 'automation', 'ready', 'resource-menu-automation-empty', 'No Automations yet'],
    ['Apps', 'app', 'loading', 'resource-menu-app-loading', 'Loading Apps…'],
    ['Apps', 'app', 'error', 'resource-menu-app-error', 'Could not load Apps'],
    ['Apps', 'app', 'ready', 'resource-menu-app-empty', 'No Apps available'],
    ['Parameter tables', 'parameter-table', 'loading', 'resource-menu-parameter-table-loading', 'Loading Parameter tables…'],
    ['Parameter tables', 'parameter-table', 'error', 'resource-menu-parameter-table-error', 'Could not load Parameter tables'],
    ['Parameter tables', 'parameter-table', 'ready', 'resource-menu-parameter-table-empty', 'No Parameter tables yet'],
    ['Agents', 'agent', 'loading', 'resource-menu-agent-loading', 'Loading Agents…'],
    ['Agents', 'agent', 'error', 'resource-menu-agent-error', 'Could not load Agents'],
    ['Agents', 'agent', 'ready', 'resource-menu-agent-empty', 'No Agents yet'],
  ] as const)('%s while %s is %s shows %s', async (submenu, kind, status, rowId, text) => {
    const { menu } = await openSubmenu(withList(kind, status), submenu);
    expect(menu.getByTestId(rowId)).toHaveTextContent(text);
    expect(menu.queryAllByTestId(/-option-/)).toHaveLength(0);
  });

  it.each([
    ['Automations', 'automation', 'Retry Automations'],
    ['Apps', 'app', 'Retry Apps and Agents'],
    ['Parameter tables', 'parameter-table', 'Retry Parameter tables'],
    ['Agents', 'agent', 'Retry Apps and Agents'],
  ] as const)('retries %s with "%s" and keeps the menu open', async (submenu, kind, retryName) => {
    const { menu, retry } = await openSubmenu(withList(kind, 'error'), submenu);
    const retryItem = menu.getByRole('menuitem', { name: retryName });
    expect(retryItem).toHaveTextContent('Retry');
    fireEvent.click(retryItem);
    expect(retry).toHaveBeenCalledExactlyOnceWith([kind]);
    expect(menu.getByRole('menuitem', { name: retryName })).toBeInTheDocument();
  });

  it('lists only declared Apps that are not disabled, marks the open one and opens the chosen one', async () => {
    const { menu, onOpen } = await openSubmenu(readyLists(), 'Apps', { open: { app: ['aa:decl-ap1'] } });
    const options = menu.getAllByTestId(/^resource-menu-app-option-/);
    expect(options.map((option) => option.getAttribute('data-item-id'))).toEqual(['ap1']);
    expect(options[0]).toHaveAccessibleName('Budget, open');
    fireEvent.click(options[0] as HTMLElement);
    expect(onOpen).toHaveBeenCalledWith(expect.objectContaining({ kind: 'app' }), expect.objectContaining({ id: 'aa:decl-ap1', itemId: 'ap1', label: 'Budget' }));
  });

  it('lists the tables that loaded on a partial failure beside its message', async () => {
    const lists = { ...readyLists(), 'parameter-table': { status: 'error', items: [table('t9', 'Limits', 'limits')], message: 'Could not load draft Parameter tables' } } as const;
    const { menu } = await openSubmenu(lists, 'Parameter tables');
    expect(menu.getByTestId('resource-menu-parameter-table-error')).toHaveTextContent('Could not load draft Parameter tables');
    expect(menu.getByTestId('resource-menu-parameter-table-option-t9')).toHaveAccessibleName('Limits');
  });

  it('offers no agents while they are not offered', async () => {
    await openSubmenu(readyLists(), 'Apps', { offerAgents: false });
    expect(screen.queryByRole('menuitem', { name: 'Agents' })).toBeNull();
  });
});
