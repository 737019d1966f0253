import { renderHook, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { clearResourceCache, peekCachedResource, writeCachedResource } from '../../platform/cache';
import {
  APP_DECLARATION_CHANGED_EVENT,
  AUTOMATIONS_CHANGED_EVENT,
  PARAMETER_TABLES_CHANGED_EVENT,
  PROJECT_APPS_CHANGED_EVENT,
  PROJECT_DOCUMENTS_CHANGED_EVENT,
  PROJECTS_CHANGED_EVENT,
  workspaceEventBusFor,
  type WindowEventName,
} from '../../platform/events';
import { setUpPageWorld } from '../../testing/pageWorld';
import { appSurfaceKinds } from '../../testing/surfaceKinds';
import { useProjectInvalidation } from './useProjectInvalidation';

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

const kinds = appSurfaceKinds();

function mount(reload: (kinds: readonly string[]) => void = vi.fn()) {
  return renderHook(() => useProjectInvalidation(PROJECT, kinds, reload));
}

afterEach(() => clearResourceCache());

describe('useProjectInvalidation', () => {
  it.each([
    { kind: 'automations', dropped: 'automations', events: [AUTOMATIONS_CHANGED_EVENT], reloaded: null },
    { kind: 'apps', dropped: 'apps', events: [PROJECT_APPS_CHANGED_EVENT, APP_DECLARATION_CHANGED_EVENT], reloaded: null },
    { kind: 'documents', dropped: 'documents', events: [PROJECT_DOCUMENTS_CHANGED_EVENT], reloaded: null },
    { kind: 'parameter-tables', dropped: 'parameters-inventory', events: [PARAMETER_TABLES_CHANGED_EVENT], reloaded: null },
    { kind: 'agents', dropped: null, events: [], reloaded: 'agent' },
    { kind: 'project', dropped: null, events: [PROJECTS_CHANGED_EVENT], reloaded: null },
  ] as const)('"$kind" drops its cached list and tells its views', async ({ kind, dropped, events, reloaded }) => {
    for (const list of ['automations', 'apps', 'documents', 'parameters-inventory']) writeCachedResource(`project:${PROJECT}:${list}`, []);
    const reload = vi.fn();
    const seen = heard(WATCHED);
    const { unmount } = mount(reload);

    workspaceEventBusFor(PROJECT).invalidate(kind);
    await waitFor(() => expect(seen).toEqual(events));
    if (reloaded !== null) await waitFor(() => expect(reload).toHaveBeenCalledExactlyOnceWith([reloaded]));
    else expect(reload).not.toHaveBeenCalled();
    for (const list of ['automations', 'apps', 'documents', 'parameters-inventory']) {
      expect(peekCachedResource(`project:${PROJECT}:${list}`) === undefined).toBe(list === dropped);
    }
    unmount();
  });

  it('ignores another project\'s stream', async () => {
    const reload = vi.fn();
    const { unmount } = mount(reload);
    writeCachedResource(`project:${PROJECT}:documents`, []);
    workspaceEventBusFor('p2').invalidate('agents');
    workspaceEventBusFor(PROJECT).invalidate('documents');
    await waitFor(() => expect(peekCachedResource(`project:${PROJECT}:documents`)).toBeUndefined());
    expect(reload).not.toHaveBeenCalled();
    unmount();
  });

  it('follows each kind at most once per two seconds, and stops when unmounted', () => {
    const { unmount } = mount();
    const subscribers = [...workspaceEventBusFor(PROJECT).subscribers];
    expect(subscribers.map((subscriber) => [...subscriber.kinds][0]).sort()).toEqual(['agents', 'apps', 'automations', 'documents', 'parameter-tables', 'project']);
    expect(new Set(subscribers.map((subscriber) => subscriber.minIntervalMs))).toEqual(new Set([2000]));
    unmount();
    expect(workspaceEventBusFor(PROJECT).subscribers.size).toBe(0);
  });
});
