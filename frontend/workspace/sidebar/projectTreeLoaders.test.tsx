// The loaders of the sidebar's project tree when the project they read changes: no render for the
// new project shows the previous project's list, not before the first request's effect, not while
// the new list loads, and not when the previous project's answer arrives late.
import { act, renderHook, waitFor } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import type { FakeWorkspaceServer } from '../../testing/fakeWorkspaceServer';
import { setUpPageWorld, signIn } from '../../testing/pageWorld';
import { appSurfaceKinds } from '../../testing/surfaceKinds';
import { useKindSidebarList, useProjectDocumentTree, type SectionInventory } from './projectTreeLoaders';

const KINDS = appSurfaceKinds();
/** The tree's list of the application's kind. */
function useKindList(kind: string, projectId: string) {
  const definition = KINDS.get(kind);
  if (definition === undefined) throw new Error(`no kind ${kind}`);
  return useKindSidebarList(projectId, definition) as { inventory: SectionInventory<{ name: string }[]> };
}

const world = setUpPageWorld();

interface LoaderCase {
  name: string;
  /** The request whose answer the test holds back, with {id} for the project. */
  held: string;
  seed: (server: FakeWorkspaceServer, projectId: string, name: string) => void;
  /** The names the hook's list shows, none while it has no list. */
  useNames: (projectId: string) => string[];
}

function namesOf<Value>(inventory: SectionInventory<Value>, read: (value: Value) => readonly { name: string }[]): string[] {
  return inventory.value === null ? [] : read(inventory.value).map((item) => item.name);
}

const LOADERS: LoaderCase[] = [
  {
    name: 'Apps',
    held: '/projects/{id}/apps',
    seed: (server, projectId, name) => void server.projectApps.addApp(projectId, { name }),
    useNames: (projectId) => namesOf(useKindList('app', projectId).inventory, (apps) => apps),
  },
  {
    name: 'automations',
    held: '/projects/{id}/automations',
    seed: (server, projectId, name) => void server.projectAutomations.addAutomation(projectId, { name }),
    useNames: (projectId) => namesOf(useKindList('automation', projectId).inventory, (automations) => automations),
  },
  {
    name: 'documents',
    held: '/projects/{id}/documents',
    seed: (server, projectId, name) => void server.documents.add({ projectId, path: `Q1/${name}` }),
    useNames: (projectId) => namesOf(useProjectDocumentTree(projectId).inventory, (tree) => tree.documents),
  },
  {
    name: 'parameter tables',
    held: '/projects/{id}/parameter-tables',
    seed: (server, projectId, name) => void server.projectApps.addParameterTable(projectId, { name }),
    useNames: (projectId) => namesOf(useKindList('parameter-table', projectId).inventory, (tables) => tables),
  },
];

const ORDERS = [
  { order: 'while the new list loads', previousFirst: true },
  { order: 'after the new list', previousFirst: false },
];

describe('a change of project in the tree loaders', () => {
  it.each(LOADERS.flatMap((loader) => ORDERS.map((order) => ({ ...loader, ...order }))))(
    "never shows the previous project's $name, whose answer arrives $order",
    async ({ held, seed, useNames, previousFirst }) => {
      signIn(world, { organizations: [{ name: 'Acme' }], active: 0 });
      seed(world.server, 'p1', 'ledger-p1');
      seed(world.server, 'p2', 'ledger-p2');
      const renders: { projectId: string; names: string[] }[] = [];
      const last = () => renders.at(-1);

      // The first project's list is still on its way when the project changes.
      const firstHeld = world.server.holdNext('GET', held.replace('{id}', 'p1'));
      const { rerender } = renderHook(
        ({ projectId }: { projectId: string }) => {
          renders.push({ projectId, names: useNames(projectId) });
        },
        { initialProps: { projectId: 'p1' } },
      );
      await act(() => firstHeld.arrived);
      const secondHeld = world.server.holdNext('GET', held.replace('{id}', 'p2'));
      rerender({ projectId: 'p2' });
      await act(() => secondHeld.arrived);
      const [early, late] = previousFirst ? [firstHeld, secondHeld] : [secondHeld, firstHeld];
      early.release();
      if (!previousFirst) await waitFor(() => expect(last()).toEqual({ projectId: 'p2', names: ['ledger-p2'] }));
      // Time for the previous project's answer to reach the page, if it were applied.
      await act(() => new Promise((resolve) => setTimeout(resolve, 50)));
      late.release();
      await act(() => new Promise((resolve) => setTimeout(resolve, 50)));
      await waitFor(() => expect(last()).toEqual({ projectId: 'p2', names: ['ledger-p2'] }));

      // Back to the first project, whose late answer is in the cache by now: its list at once.
      rerender({ projectId: 'p1' });
      expect(last()).toEqual({ projectId: 'p1', names: ['ledger-p1'] });
      expect(renders.filter((render) => render.names.some((name) => !name.endsWith(render.projectId)))).toEqual([]);
    },
  );
});
