import { renderHook, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import {
  APP_DECLARATION_CHANGED_EVENT,
  AUTOMATIONS_CHANGED_EVENT,
  PARAMETER_TABLES_CHANGED_EVENT,
  PROJECT_APPS_CHANGED_EVENT,
  PROJECT_DOCUMENTS_CHANGED_EVENT,
  PROJECTS_CHANGED_EVENT,
  clearResourceCache,
  peekCachedResource,
  workspaceEventBusFor,
  writeCachedResource,
  type WindowEventName,
} from '../../platform';
import { setUpPageWorld } from '../../testing/pageWorld';
import { useProjectInvalidation, type ProjectInvalidationHandlers } from './useProjectInvalidation';

setUpPageWorld();

const PROJECT = 'p1';

function heard(names: readonly WindowEventName[]): WindowEventName[] {
  const seen: WindowEventName[] = [];
  for (const name of names) window.addEventListener(name, () => seen.push(name));
  return seen;
}

const WATCHED: WindowEventName[] = [
  AUTOMATIONS_CHANGED_EVENT,
  PROJECT_APPS_CHANGED_EVENT,
  APP_DECLARATION_CHANGED_EVENT,
  PROJECT_DOCUMENTS_CHANGED_EVENT,
  PARAMETER_TABLES_CHANGED_EVENT,
  PROJECTS_CHANGED_EVENT,
];

function mount(handlers: ProjectInvalidationHandlers) {
  return renderHook(() => useProjectInvalidation(PROJECT, handlers));
}

afterEach(() => clearResourceCache());

describe('useProjectInvalidation', () => {
  it.each([
    { kind: 'automations', dropped: 'automations', events: [AUTOMATIONS_CHANGED_EVENT], handler: 'onAutomationsChanged' },
    { kind: 'apps', dropped: 'apps', events: [PROJECT_APPS_CHANGED_EVENT, APP_DECLARATION_CHANGED_EVENT], handler: null },
    { kind: 'documents', dropped: 'documents', events: [PROJECT_DOCUMENTS_CHANGED_EVENT], handler: null },
    { kind: 'parameter-tables', dropped: 'parameters-inventory', events: [PARAMETER_TABLES_CHANGED_EVENT], handler: null },
    { kind: 'agents', dropped: null, events: [], handler: 'reloadInventory' },
    { kind: 'project', dropped: null, events: [PROJECTS_CHANGED_EVENT], handler: null },
  ] as const)('"$kind" drops its cached list and tells its views', async ({ kind, dropped, events, handler }) => {
    for (const list of ['automations', 'apps', 'documents', 'parameters-inventory']) writeCachedResource(`project:${PROJECT}:${list}`, []);
    const handlers = { onAutomationsChanged: vi.fn(), reloadInventory: vi.fn() };
    const seen = heard(WATCHED);
    const { unmount } = mount(handlers);

    workspaceEventBusFor(PROJECT).invalidate(kind);
    await waitFor(() => expect(seen).toEqual(events));
    if (handler !== null) await waitFor(() => expect(handlers[handler]).toHaveBeenCalledTimes(1));
    for (const list of ['automations', 'apps', 'documents', 'parameters-inventory']) {
      expect(peekCachedResource(`project:${PROJECT}:${list}`) === undefined).toBe(list === dropped);
    }
    for (const [name, spy] of Object.entries(handlers)) if (name !== handler) expect(spy).not.toHaveBeenCalled();
    unmount();
  });

  it('ignores another project\'s stream', async () => {
    const reloadInventory = vi.fn();
    const { unmount } = mount({ reloadInventory });
    workspaceEventBusFor('p2').invalidate('agents');
    workspaceEventBusFor(PROJECT).invalidate('documents');
    await waitFor(() => expect(peekCachedResource(`project:${PROJECT}:documents`)).toBeUndefined());
    expect(reloadInventory).not.toHaveBeenCalled();
    unmount();
  });

  it('follows "automation-runs" only when a handler is given, and stops when unmounted', async () => {
    const without = mount({});
    expect([...workspaceEventBusFor(PROJECT).subscribers].some((subscriber) => subscriber.kinds.has('automation-runs'))).toBe(false);
    without.unmount();

    const onAutomationRunsChanged = vi.fn();
    const { unmount } = mount({ onAutomationRunsChanged });
    const subscribers = [...workspaceEventBusFor(PROJECT).subscribers];
    expect(subscribers.map((subscriber) => [...subscriber.kinds][0])).toContain('automation-runs');
    expect(new Set(subscribers.map((subscriber) => subscriber.minIntervalMs))).toEqual(new Set([2000]));
    workspaceEventBusFor(PROJECT).invalidate('automation-runs');
    await waitFor(() => expect(onAutomationRunsChanged).toHaveBeenCalledTimes(1));
    unmount();
    expect(workspaceEventBusFor(PROJECT).subscribers.size).toBe(0);
  });
});
