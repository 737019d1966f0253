// The contextual picker: accent-blind search over names, slugs and paths, categories, what an
// empty list says for each state of the inventories, and which lists its Retry reloads.
import { fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { ContextualSurfacePicker, type ContextualSurfacePickerProps } from './ContextualSurfacePicker';
import { readyInventories } from './surfacePickerFixtures';
import type { PickerInventories } from './surfaceInventoryView';

function renderPicker(inventories: PickerInventories = readyInventories(), props: Partial<ContextualSurfacePickerProps> = {}) {
  const callbacks = {
    onOpenAutomation: vi.fn(),
    onOpenApp: vi.fn(),
    onOpenAgent: vi.fn(),
    onOpenDocument: vi.fn(),
    onOpenParameterTable: vi.fn(),
    onRetryAutomations: vi.fn(),
    onRetryProjectResources: vi.fn(),
  };
  render(
    <ContextualSurfacePicker
      automationInventory={inventories.automations}
      appInventory={inventories.apps}
      agentInventory={inventories.agents}
      documentInventory={inventories.documents}
      parameterTableInventory={inventories.parameterTables}
      showAgents={false}
      {...callbacks}
      {...props}
    />,
  );
  return callbacks;
}

const search = (query: string) => fireEvent.change(screen.getByRole('searchbox', { name: 'Search project surfaces' }), { target: { value: query } });
const category = (name: string) => fireEvent.click(screen.getByRole('tab', { name }));
const shown = () => Array.from(document.querySelectorAll<HTMLElement>('[data-surface-kind]')).map((item) => `${item.dataset.surfaceKind ?? ''}:${item.title}`);

describe('ContextualSurfacePicker', () => {
  it('lists everything openable in order, without disabled or undeclared Apps, and without agents when they are hidden', () => {
    renderPicker();
    expect(screen.getByRole('heading', { name: 'What do you want to open?' })).toBeInTheDocument();
    expect(screen.getByRole('tab', { name: 'All' })).toHaveAttribute('aria-selected', 'true');
    expect(screen.queryByRole('tab', { name: 'Agents' })).toBeNull();
    expect(shown()).toEqual(['automations:Conciliación Bancaria', 'apps:Budget', 'parameter-tables:FX rates', 'documents:jan.csv', 'documents:notes.md']);
    expect(screen.getByTestId('contextual-picker-document-d2')).toHaveTextContent('Root');
    expect(screen.getByTestId('contextual-picker-document-d1')).toHaveTextContent('Statements');
  });

  it.each([
    ['a name typed without accents or capitals', 'conciliacion', 'all', ['automations:Conciliación Bancaria']],
    ['a table by its slug', 'RATES-2025', 'all', ['parameter-tables:FX rates']],
    ['a document by its folder', 'statements', 'all', ['documents:jan.csv']],
    ['one category', '', 'Documents', ['documents:jan.csv', 'documents:notes.md']],
    ['a query within a category', 'budget', 'Automations', []],
  ])('finds %s', (_case, query, tab, expected) => {
    renderPicker();
    search(query);
    if (tab !== 'all') category(tab);
    expect(shown()).toEqual(expected);
    if (expected.length === 0) expect(screen.getByText('No results.')).toBeInTheDocument();
  });

  it('shows the failure only in the failed category, while "All" lists the rest', () => {
    const inventories = readyInventories();
    inventories.apps = { status: 'error', items: null };
    renderPicker(inventories);
    expect(shown()).toHaveLength(4);
    category('Apps');
    expect(screen.getByText("Some surfaces couldn't be loaded.")).toBeInTheDocument();
    expect(shown()).toEqual([]);
  });

  it.each([
    ['All', true, true],
    ['Automations', true, false],
    ['Apps', false, true],
    ['Documents', false, true],
  ])('retries from "%s": automations %s, project resources %s', (tab, automations, projectResources) => {
    const inventories: PickerInventories = {
      automations: { status: 'error', automations: null },
      apps: { status: 'error', items: null },
      parameterTables: { status: 'error', items: null },
      agents: { status: 'error', items: null },
      documents: { status: 'error', items: null },
    };
    const callbacks = renderPicker(inventories);
    category(tab);
    fireEvent.click(screen.getByRole('button', { name: 'Retry' }));
    expect(callbacks.onRetryAutomations).toHaveBeenCalledTimes(automations ? 1 : 0);
    expect(callbacks.onRetryProjectResources).toHaveBeenCalledTimes(projectResources ? 1 : 0);
  });

  it('shows the skeleton only while a list of the category loads', () => {
    const inventories = readyInventories();
    inventories.documents = { status: 'loading', items: null };
    inventories.apps = { status: 'error', items: null };
    renderPicker(inventories);
    search('nothing matches this');
    expect(screen.getByRole('status')).toHaveTextContent('Loading surfaces');
    category('Automations');
    expect(screen.queryByRole('status')).toBeNull();
    expect(screen.getByText('No results.')).toBeInTheDocument();
    category('Apps');
    expect(screen.getByText("Some surfaces couldn't be loaded.")).toBeInTheDocument();
  });

  it('opens the chosen item through the callback of its kind', () => {
    const callbacks = renderPicker();
    fireEvent.click(screen.getByTestId('contextual-picker-document-d1'));
    fireEvent.click(screen.getByTitle('Budget'));
    expect(callbacks.onOpenDocument).toHaveBeenCalledWith(expect.objectContaining({ id: 'd1', path: 'Statements/jan.csv' }));
    expect(callbacks.onOpenApp).toHaveBeenCalledWith(expect.objectContaining({ id: 'ap1', appId: 'decl-ap1' }));
  });
});
