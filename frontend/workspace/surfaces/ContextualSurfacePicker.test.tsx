// The contextual picker over the application's kinds: accent-blind search over names, slugs and
// paths, categories, what an empty list says for each state of the inventories, and which lists its
// Retry reloads.
import { fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { appSurfaceKinds, inventoriesOf, readyLists, type InventoryLists } from '../../testing/surfaceKinds';
import { ContextualSurfacePicker } from './ContextualSurfacePicker';
import type { PickerResult } from './surfaceInventoryView';

const kinds = appSurfaceKinds();

function renderPicker(lists: InventoryLists = readyLists()) {
  const retry = vi.fn<(kinds?: readonly string[]) => void>();
  const onOpen = vi.fn();
  render(<ContextualSurfacePicker kinds={kinds} inventories={inventoriesOf(kinds, lists, retry)} onOpen={onOpen} />);
  return { retry, onOpen };
}

const search = (query: string) => fireEvent.change(screen.getByRole('searchbox', { name: 'Search project surfaces' }), { target: { value: query } });
const category = (name: string) => fireEvent.click(screen.getByRole('tab', { name }));
const shown = () => Array.from(document.querySelectorAll<HTMLElement>('[data-surface-kind]')).map((item) => `${item.dataset.surfaceKind ?? ''}:${item.title}`);

describe('ContextualSurfacePicker', () => {
  it('lists everything openable in order, without disabled or undeclared Apps, and without agents while they are not offered', () => {
    renderPicker();
    expect(screen.getByRole('heading', { name: 'What do you want to open?' })).toBeInTheDocument();
    expect(screen.getByRole('tab', { name: 'All' })).toHaveAttribute('aria-selected', 'true');
    expect(screen.getAllByRole('tab').map((tab) => tab.textContent)).toEqual(['All', 'Automations', 'Apps', 'Parameter tables', 'Documents']);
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
    renderPicker({ ...readyLists(), app: { status: 'error', items: null } });
    expect(shown()).toHaveLength(4);
    category('Apps');
    expect(screen.getByText("Some surfaces couldn't be loaded.")).toBeInTheDocument();
    expect(shown()).toEqual([]);
  });

  it.each([
    ['All', ['automation', 'app', 'parameter-table', 'document']],
    ['Automations', ['automation']],
    ['Apps', ['app']],
    ['Documents', ['document']],
  ])('retries from "%s" the lists of %j', (tab, retried) => {
    const failed = { status: 'error', items: null } as const;
    const { retry } = renderPicker({ automation: failed, app: failed, 'parameter-table': failed, agent: failed, document: failed });
    category(tab);
    fireEvent.click(screen.getByRole('button', { name: 'Retry' }));
    expect(retry).toHaveBeenCalledExactlyOnceWith(retried);
  });

  it('shows the skeleton only while a list of the category loads', () => {
    renderPicker({ ...readyLists(), document: { status: 'loading', items: null }, app: { status: 'error', items: null } });
    search('nothing matches this');
    expect(screen.getByRole('status')).toHaveTextContent('Loading surfaces');
    category('Automations');
    expect(screen.queryByRole('status')).toBeNull();
    expect(screen.getByText('No results.')).toBeInTheDocument();
    category('Apps');
    expect(screen.getByText("Some surfaces couldn't be loaded.")).toBeInTheDocument();
  });

  it('opens the chosen item as its kind\'s surface', () => {
    const { onOpen } = renderPicker();
    fireEvent.click(screen.getByTestId('contextual-picker-document-d1'));
    fireEvent.click(screen.getByTitle('Budget'));
    const opened = onOpen.mock.calls.map(([result]) => {
      const { definition, entry } = result as PickerResult;
      return [definition.ref(entry.id), entry.label];
    });
    expect(opened).toEqual([
      ['document:d1', 'jan.csv'],
      ['app:aa:decl-ap1', 'Budget'],
    ]);
  });
});
