// The "Open tab" submenus: each submenu's row for each state of its list, the Apps that can be
// opened with the open ones marked, and the tables that did load on a partial failure.
import { fireEvent, render, screen, within } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { DropdownMenu, DropdownMenuContent, DropdownMenuTrigger } from '../../platform';
import { ResourceSelectorMenus, type ResourceSelectorMenusProps } from './ResourceSelectorMenus';
import { readyInventories, table } from './surfacePickerFixtures';
import type { PickerInventories } from './surfaceInventoryView';

function openSubmenu(inventories: PickerInventories, submenu: string, props: Partial<ResourceSelectorMenusProps> = {}) {
  const callbacks = {
    onOpenAutomation: vi.fn(),
    onOpenApp: vi.fn(),
    onOpenAgent: vi.fn(),
    onOpenParameterTable: vi.fn(),
    onRetryAutomations: vi.fn(),
    onRetryProjectResources: vi.fn(),
  };
  render(
    <DropdownMenu>
      <DropdownMenuTrigger>Open tab</DropdownMenuTrigger>
      <DropdownMenuContent>
        <ResourceSelectorMenus
          automationInventory={inventories.automations}
          appInventory={inventories.apps}
          agentInventory={inventories.agents}
          parameterTableInventory={inventories.parameterTables}
          {...callbacks}
          {...props}
        />
      </DropdownMenuContent>
    </DropdownMenu>,
  );
  fireEvent.pointerDown(screen.getByRole('button', { name: 'Open tab' }), { button: 0, pointerType: 'mouse' });
  fireEvent.keyDown(screen.getByRole('menuitem', { name: submenu }), { key: 'ArrowRight' });
  const content = screen.getAllByRole('menu').at(-1);
  if (!content) throw new Error('no submenu');
  return { callbacks, menu: within(content) };
}

type ListName = 'automations' | 'apps' | 'parameterTables' | 'agents';

/** Ready inventories but one, which has the status and no items (an empty list when ready). */
function withList(list: ListName, status: 'loading' | 'error' | 'ready'): PickerInventories {
  const inventories = readyInventories();
  const items = status === 'ready' ? [] : null;
  if (list === 'automations') inventories.automations = { status, automations: items };
  else inventories[list] = { status, items };
  return inventories;
}

describe('ResourceSelectorMenus', () => {
  it.each([
    ['Automations', 'automations', 'loading', 'resource-menu-automation-loading', 'Loading automations'],
    ['Automations', 'automations', 'error', 'resource-menu-automation-error', 'Could not load Automations'],
    ['Automations', 'automations', 'ready', 'resource-menu-automation-empty', 'No Automations yet'],
    ['Apps', 'apps', 'loading', 'resource-menu-app-loading', 'Loading Apps…'],
    ['Apps', 'apps', 'error', 'resource-menu-app-error', 'Could not load Apps'],
    ['Apps', 'apps', 'ready', 'resource-menu-app-empty', 'No Apps available'],
    ['Parameter tables', 'parameterTables', 'loading', 'resource-menu-parameter-table-loading', 'Loading Parameter tables…'],
    ['Parameter tables', 'parameterTables', 'error', 'resource-menu-parameter-table-error', 'Could not load Parameter tables'],
    ['Parameter tables', 'parameterTables', 'ready', 'resource-menu-parameter-table-empty', 'No Parameter tables yet'],
    ['Agents', 'agents', 'loading', 'resource-menu-agent-loading', 'Loading Agents…'],
    ['Agents', 'agents', 'error', 'resource-menu-agent-error', 'Could not load Agents'],
    ['Agents', 'agents', 'ready', 'resource-menu-agent-empty', 'No Agents yet'],
  ] as const)('%s while %s is %s shows %s', (submenu, list, status, rowId, text) => {
    const { menu } = openSubmenu(withList(list, status), submenu);
    expect(menu.getByTestId(rowId)).toHaveTextContent(text);
    expect(menu.queryAllByTestId(/-option-/)).toHaveLength(0);
  });

  it.each([
    ['Automations', 'automations', 'Retry Automations', 'onRetryAutomations'],
    ['Apps', 'apps', 'Retry Apps and Agents', 'onRetryProjectResources'],
    ['Parameter tables', 'parameterTables', 'Retry Parameter tables', 'onRetryProjectResources'],
    ['Agents', 'agents', 'Retry Apps and Agents', 'onRetryProjectResources'],
  ] as const)('retries %s with "%s" and keeps the menu open', (submenu, list, retryName, callback) => {
    const { menu, callbacks } = openSubmenu(withList(list, 'error'), submenu);
    const retry = menu.getByRole('menuitem', { name: retryName });
    expect(retry).toHaveTextContent('Retry');
    fireEvent.click(retry);
    expect(callbacks[callback]).toHaveBeenCalledTimes(1);
    expect(menu.getByRole('menuitem', { name: retryName })).toBeInTheDocument();
  });

  it('lists only declared Apps that are not disabled, marks the open one and opens the chosen one', () => {
    const { menu, callbacks } = openSubmenu(readyInventories(), 'Apps', { openAppIds: ['aa:decl-ap1'] });
    const options = menu.getAllByTestId(/^resource-menu-app-option-/);
    expect(options.map((option) => option.getAttribute('data-item-id'))).toEqual(['ap1']);
    expect(options[0]).toHaveAccessibleName('Budget, open');
    fireEvent.click(options[0] as HTMLElement);
    expect(callbacks.onOpenApp).toHaveBeenCalledWith(expect.objectContaining({ id: 'ap1' }));
  });

  it('lists the tables that loaded on a partial failure beside its message', () => {
    const inventories = readyInventories();
    inventories.parameterTables = { status: 'error', items: [table('t9', 'Limits', 'limits')], message: 'Could not load draft Parameter tables' };
    const { menu } = openSubmenu(inventories, 'Parameter tables');
    expect(menu.getByTestId('resource-menu-parameter-table-error')).toHaveTextContent('Could not load draft Parameter tables');
    expect(menu.getByTestId('resource-menu-parameter-table-option-t9')).toHaveAccessibleName('Limits');
  });

  it('offers no agents when they are hidden', () => {
    openSubmenu(readyInventories(), 'Apps', { showAgents: false });
    expect(screen.queryByRole('menuitem', { name: 'Agents' })).toBeNull();
  });
});
