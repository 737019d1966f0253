import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { deferred } from '../../testing/deferred';
import {
  RESOURCE_STALE_TIME_MS,
  clearResourceCache,
  clearResourceCacheOnOrganizationChange,
  invalidateCachedResource,
  invalidateOncePer,
  invalidateParameterTables,
  invalidateProjectApps,
  invalidateProjectAutomations,
  invalidateProjectDocuments,
  loadCachedResource,
  peekCachedResource,
  writeCachedResource,
} from './resourceCache';

function listen(name: string) {
  const details: unknown[] = [];
  const listener = (event: Event) => details.push((event as CustomEvent).detail);
  window.addEventListener(name, listener);
  return { details, stop: () => window.removeEventListener(name, listener) };
}

beforeEach(() => {
  vi.useFakeTimers({ now: 1_000_000 });
  clearResourceCache();
});
afterEach(() => {
  vi.useRealTimers();
});

describe('loadCachedResource', () => {
  it('shares one load between concurrent callers, whatever options they pass', async () => {
    const load = deferred<string[]>();
    const loader = vi.fn(() => load.promise);
    const first = loadCachedResource('project:p1:apps', loader, { staleTimeMs: RESOURCE_STALE_TIME_MS });
    const second = loadCachedResource('project:p1:apps', loader, { revalidate: true });
    load.resolve(['app']);
    expect(await first).toEqual(['app']);
    expect(await second).toEqual(['app']);
    expect(loader).toHaveBeenCalledTimes(1);
  });

  it.each([
    { name: 'fresh within the stale time', options: { staleTimeMs: 30_000 }, after: 29_999, reloads: false },
    { name: 'stale after the stale time', options: { staleTimeMs: 30_000 }, after: 30_000, reloads: true },
    { name: 'never stale without a stale time', options: {}, after: 3_600_000, reloads: false },
    { name: 'reloaded when revalidating a fresh value', options: { staleTimeMs: 30_000, revalidate: true }, after: 0, reloads: true },
  ])('$name', async ({ options, after, reloads }) => {
    await loadCachedResource('sidebar:sessions', () => Promise.resolve('old'), options);
    await vi.advanceTimersByTimeAsync(after);
    const loader = vi.fn(() => Promise.resolve('new'));
    expect(await loadCachedResource('sidebar:sessions', loader, options)).toBe(reloads ? 'new' : 'old');
    expect(loader).toHaveBeenCalledTimes(reloads ? 1 : 0);
  });

  it('keeps the old value when a reload fails and rejects to every caller', async () => {
    writeCachedResource('chat:c1:summary', { title: 'old' });
    const failure = new Error('offline');
    const loader = vi.fn(() => Promise.reject(failure));
    const first = loadCachedResource('chat:c1:summary', loader, { revalidate: true });
    const second = loadCachedResource('chat:c1:summary', loader);
    await expect(first).rejects.toBe(failure);
    await expect(second).rejects.toBe(failure);
    expect(peekCachedResource('chat:c1:summary')).toEqual({ title: 'old' });

    // The failed load no longer counts as in progress.
    expect(await loadCachedResource('chat:c1:summary', () => Promise.resolve({ title: 'new' }), { revalidate: true })).toEqual({ title: 'new' });
  });

  it('recovers from a loader that throws before returning a promise', async () => {
    const failing = loadCachedResource('sidebar:sessions', () => {
      throw new Error('bad key');
    });
    await expect(failing).rejects.toThrow('bad key');
    expect(await loadCachedResource('sidebar:sessions', () => Promise.resolve('ok'))).toBe('ok');
  });

  it('does not keep a value whose key was forgotten during its load', async () => {
    const load = deferred<string>();
    const pending = loadCachedResource('project:p1:summary', () => load.promise);
    invalidateCachedResource('project:p1:summary');
    load.resolve('late');
    expect(await pending).toBe('late');
    expect(peekCachedResource('project:p1:summary')).toBeUndefined();
  });
});

describe('eviction', () => {
  it('keeps the 100 most recently used bounded keys and never the unbounded ones out', () => {
    writeCachedResource('chat:c1:summary', 'chat');
    for (let index = 0; index < 100; index += 1) writeCachedResource(`map-apps:p${index}`, index);
    // Reading counts as use: p0 is now the most recent.
    expect(peekCachedResource('map-apps:p0')).toBe(0);
    writeCachedResource('project:p1:apps', 'apps');

    expect(peekCachedResource('map-apps:p1')).toBeUndefined();
    expect(peekCachedResource('map-apps:p0')).toBe(0);
    expect(peekCachedResource('map-apps:p2')).toBe(2);
    expect(peekCachedResource('project:p1:apps')).toBe('apps');
    expect(peekCachedResource('chat:c1:summary')).toBe('chat');
  });

  it('skips a key whose load is running', async () => {
    const load = deferred<string>();
    const pending = loadCachedResource('sidebar:sessions', () => load.promise);
    for (let index = 0; index < 101; index += 1) writeCachedResource(`map-metrics:rows:${index}`, index);
    expect(peekCachedResource('map-metrics:rows:0')).toBeUndefined();
    load.resolve('sessions');
    await pending;
    expect(peekCachedResource('sidebar:sessions')).toBe('sessions');
  });

  it.each([
    ['project:p1:apps', true],
    ['project:p1:parameters-inventory', true],
    ['project:p1:summary', false],
    ['project:p1:automation:a1:workspace', false],
    ['project:a:b:apps', false],
    ['project:p1:documents:["f1","march",null]', true],
    ['project:p1:access-candidates:ada', true],
    ['project:p1:inventory:apps:kinds-2', true],
    ['organization:activity:actor=u1', true],
    ['project:p1:access', false],
  ])('counts %s as bounded: %s', (key, bounded) => {
    writeCachedResource(key, 'kept');
    for (let index = 0; index < 100; index += 1) writeCachedResource(`sidebar:${index}`, index);
    expect(peekCachedResource(key)).toBe(bounded ? undefined : 'kept');
  });
});

describe('invalidation', () => {
  it('forgets a key once per event object however many listeners handle it', () => {
    writeCachedResource('project:p1:apps', 'v1');
    const event = new CustomEvent('project-apps-changed', { detail: { projectId: 'p1' } });
    invalidateOncePer('project:p1:apps', event);
    writeCachedResource('project:p1:apps', 'v2');
    invalidateOncePer('project:p1:apps', event);
    invalidateOncePer('project:p1:apps', event);
    expect(peekCachedResource('project:p1:apps')).toBe('v2');

    invalidateOncePer('project:p1:apps', new Event('project-apps-changed'));
    expect(peekCachedResource('project:p1:apps')).toBeUndefined();
  });

  it.each([
    {
      name: 'automations',
      call: () => invalidateProjectAutomations('p1'),
      event: 'automations-changed',
      detail: { projectId: 'p1' },
      dropped: ['project:p1:automations', 'sidebar:pinned-automations'],
    },
    {
      name: 'parameter tables with a removed table',
      call: () => invalidateParameterTables('p1', 't9'),
      event: 'project-parameter-tables-changed',
      detail: { projectId: 'p1', removedId: 't9' },
      dropped: ['project:p1:parameter-tables', 'project:p1:parameters-inventory'],
    },
    {
      name: 'parameter tables',
      call: () => invalidateParameterTables('p1'),
      event: 'project-parameter-tables-changed',
      detail: { projectId: 'p1' },
      dropped: ['project:p1:parameter-tables', 'project:p1:parameters-inventory'],
    },
    {
      name: 'documents',
      call: () => invalidateProjectDocuments('p1'),
      event: 'qnt:project-documents-changed',
      detail: { projectId: 'p1' },
      dropped: ['project:p1:documents', 'project:p1:document-folders'],
    },
    { name: 'apps', call: () => invalidateProjectApps('p1'), event: 'project-apps-changed', detail: { projectId: 'p1' }, dropped: ['project:p1:apps'] },
    {
      name: 'apps of every project',
      call: () => invalidateProjectApps(''),
      event: 'project-apps-changed',
      detail: { projectId: '' },
      dropped: ['project:p1:apps', 'project:p2:apps'],
    },
  ])('$name: drops its keys and announces the change', ({ call, event, detail, dropped }) => {
    const keys = [
      'project:p1:automations',
      'sidebar:pinned-automations',
      'project:p1:parameter-tables',
      'project:p1:parameters-inventory',
      'project:p1:documents',
      'project:p1:document-folders',
      'project:p1:apps',
      'project:p2:apps',
      'project:p2:automations',
    ];
    for (const key of keys) writeCachedResource(key, key);
    const heard = listen(event);
    // A view that reloads on the event finds the key already gone.
    const seenByListener: unknown[] = [];
    const reload = () => seenByListener.push(peekCachedResource(dropped[0]!));
    window.addEventListener(event, reload);
    call();
    window.removeEventListener(event, reload);
    heard.stop();

    expect(heard.details).toEqual([detail]);
    expect(seenByListener).toEqual([undefined]);
    expect(keys.filter((key) => peekCachedResource(key) === undefined)).toEqual(dropped);
  });

  it('empties everything on clear, and a running load does not bring its value back', async () => {
    const load = deferred<string>();
    const pending = loadCachedResource('sidebar:sessions', () => load.promise);
    writeCachedResource('chat:c1:summary', 'chat');
    clearResourceCache();
    expect(peekCachedResource('chat:c1:summary')).toBeUndefined();
    load.resolve('from the old organization');
    await pending;
    expect(peekCachedResource('sidebar:sessions')).toBeUndefined();
  });

  it('empties the cache on "organization-changed" before listeners added earlier reload', () => {
    writeCachedResource('sidebar:sessions', 'organization A');
    const seen: unknown[] = [];
    const reload = () => seen.push(peekCachedResource('sidebar:sessions'));
    window.addEventListener('organization-changed', reload);
    const stop = clearResourceCacheOnOrganizationChange();
    window.dispatchEvent(new Event('organization-changed'));
    stop();
    window.removeEventListener('organization-changed', reload);
    expect(seen).toEqual([undefined]);

    writeCachedResource('sidebar:sessions', 'organization B');
    window.dispatchEvent(new Event('organization-changed'));
    expect(peekCachedResource('sidebar:sessions')).toBe('organization B');
  });
});
