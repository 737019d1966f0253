import { describe, expect, it } from 'vitest';
import { bandAppIds, bandTabOrder, closeBandSource, readBandSources, surfaceAfterAppClose, withBandTabs } from './standaloneBandTabs';
import { EMPTY_WORKSPACE_TABS, normalizeWorkspaceTabs } from './workspaceTabs';

const SOURCE_A = '11111111-1111-4111-8111-111111111111';
const SOURCE_B = '22222222-2222-4222-8222-222222222222';
const APPS = ['app:aa:one', 'app:aa:two', 'app:aa:three'];

describe('the surface after the active App closes', () => {
  it.each([
    { name: 'the middle of three: the App now at its place', order: APPS, closing: 'app:aa:two', sourcesOpen: false, next: 'app:aa:three' },
    { name: 'the last of three: the App before it', order: APPS, closing: 'app:aa:three', sourcesOpen: true, next: 'app:aa:two' },
    { name: 'the first of three: the second', order: APPS, closing: 'app:aa:one', sourcesOpen: false, next: 'app:aa:two' },
    { name: 'the only App with Sources open: Sources', order: ['sources', 'app:aa:one'], closing: 'app:aa:one', sourcesOpen: true, next: 'sources' },
    { name: 'the only App without Sources: nothing', order: [`source:${SOURCE_A}`, 'app:aa:one'], closing: 'app:aa:one', sourcesOpen: false, next: null },
    { name: 'Apps among other tabs count by their own order', order: ['app:aa:one', 'sources', 'app:aa:two', 'app:aa:three'], closing: 'app:aa:two', sourcesOpen: true, next: 'app:aa:three' },
  ])('$name', ({ order, closing, sourcesOpen, next }) => {
    expect(surfaceAfterAppClose(order, closing, sourcesOpen)).toBe(next);
  });
});

describe('closing Sources or a source', () => {
  it.each([
    { name: 'Sources: the first open source follows', sources: { sourcesOpen: true, openSourceIds: [SOURCE_A, SOURCE_B] }, closing: 'sources', next: `source:${SOURCE_A}`, left: { sourcesOpen: false, openSourceIds: [SOURCE_A, SOURCE_B] } },
    { name: 'Sources alone: nothing follows', sources: { sourcesOpen: true, openSourceIds: [] }, closing: 'sources', next: null, left: { sourcesOpen: false, openSourceIds: [] } },
    { name: 'a source with Sources open: Sources follows', sources: { sourcesOpen: true, openSourceIds: [SOURCE_A, SOURCE_B] }, closing: `source:${SOURCE_B}`, next: 'sources', left: { sourcesOpen: true, openSourceIds: [SOURCE_A] } },
    { name: 'a source without Sources: the first remaining one', sources: { sourcesOpen: false, openSourceIds: [SOURCE_A, SOURCE_B] }, closing: `source:${SOURCE_A}`, next: `source:${SOURCE_B}`, left: { sourcesOpen: false, openSourceIds: [SOURCE_B] } },
    { name: 'the last source: nothing follows', sources: { sourcesOpen: false, openSourceIds: [SOURCE_A] }, closing: `source:${SOURCE_A}`, next: null, left: { sourcesOpen: false, openSourceIds: [] } },
  ])('$name', ({ sources, closing, next, left }) => {
    expect(closeBandSource(sources, closing)).toEqual({ sources: left, next });
  });
});

describe('the band tabs read, ordered and stored', () => {
  const stored = normalizeWorkspaceTabs({
    sourcesOpen: true,
    openSourceIds: [SOURCE_A],
    openAppIds: ['aa:one', 'aa:two'],
    openSurfaceOrder: ['app:aa:two', `source:${SOURCE_A}`, 'sources', 'app:aa:one'],
    activeSurface: 'app:aa:two',
  });

  it('keeps the arranged order and puts new tabs after it in the kinds order', () => {
    const sources = readBandSources(stored, null);
    const apps = bandAppIds(stored, 'aa:three');
    expect(apps).toEqual(['aa:one', 'aa:two', 'aa:three']);
    expect(bandTabOrder(stored.openSurfaceOrder, ['plan-1'], sources, apps)).toEqual([
      'app:aa:two',
      `source:${SOURCE_A}`,
      'sources',
      'app:aa:one',
      'plan:plan-1',
      'app:aa:three',
    ]);
  });

  it('opens the Sources tab when the location names it', () => {
    expect(readBandSources(EMPTY_WORKSPACE_TABS, 'sources').sourcesOpen).toBe(true);
    expect(readBandSources(EMPTY_WORKSPACE_TABS, null).sourcesOpen).toBe(false);
  });

  it.each([
    { name: 'an open source named by the location becomes the stored active surface', surface: `source:${SOURCE_A}`, active: `source:${SOURCE_A}` },
    { name: 'Sources likewise', surface: 'sources', active: 'sources' },
    { name: 'a source that is not open leaves the stored one', surface: `source:${SOURCE_B}`, active: 'app:aa:two' },
    { name: 'an App leaves the stored one', surface: 'app:aa:one', active: 'app:aa:two' },
  ])('$name', ({ surface, active }) => {
    const order = ['sources', `source:${SOURCE_A}`, 'app:aa:one', 'app:aa:two'];
    const saved = normalizeWorkspaceTabs(withBandTabs(stored, { sourcesOpen: true, openSourceIds: [SOURCE_A] }, {}, order, surface));
    expect(saved.activeSurface).toBe(active);
    expect(saved.openSurfaceOrder).toEqual(order);
  });
});
