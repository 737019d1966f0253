import { describe, expect, it } from 'vitest';
import { readPinnedAutomation, shownPinnedAutomations } from './pinnedAutomations';

const pinned = (id: string, projectId: string) => readPinnedAutomation({ id, name: `Automation ${id}`, projectId });

describe('the pinned automations as shown', () => {
  it.each([
    ['unknown while the store never loaded', null, [{ id: 'p1', name: 'Close' }], null],
    ['unknown while the projects are unknown', [pinned('a', 'p1')], null, null],
    ['those of unlisted projects are left out, the others named by their project', [pinned('a', 'p1'), pinned('b', 'p9')], [{ id: 'p1', name: 'Close' }], [['a', 'Close']]],
  ] as const)('%s', (_name, items, projects, expected) => {
    const shown = shownPinnedAutomations(items as never, projects);
    expect(shown === null ? null : shown.map((item) => [item.id, item.projectName])).toEqual(expected);
  });

  it('reads a pinned automation only with its project', () => {
    expect(readPinnedAutomation({ id: 'a', name: 'A' })).toBeNull();
    expect(readPinnedAutomation({ id: 'a', name: 'A', projectId: 'p1' })).toMatchObject({ id: 'a', projectId: 'p1' });
  });
});
