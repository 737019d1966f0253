import { describe, expect, it } from 'vitest';
import type { Chat } from '../../chat/contracts';
import { sessionsOfProject } from './sessionsByProject';

const sessions: readonly Chat[] = [
  { id: 's1', projectId: 'p1' },
  { id: 's2', projectId: null },
  { id: 's3', projectId: 'p2' },
  { id: 's4' },
  { id: 's5', projectId: 'p1' },
];

describe('sessionsOfProject', () => {
  it.each([
    ['p1', ['s1', 's5']],
    ['p2', ['s3']],
    ['p3', []],
  ])('gives project %s its sessions in the list order', (projectId, ids) => {
    expect(sessionsOfProject(sessions, projectId)?.map((session) => session.id)).toEqual(ids);
  });

  it('is null while the list is not known', () => {
    expect(sessionsOfProject(null, 'p1')).toBeNull();
  });

  it('gives the same array for the same list, and a new one for a new list', () => {
    const first = sessionsOfProject(sessions, 'p1');
    expect(sessionsOfProject(sessions, 'p1')).toBe(first);
    const changed = [...sessions, { id: 's6', projectId: 'p1' }];
    expect(sessionsOfProject(changed, 'p1')?.map((session) => session.id)).toEqual(['s1', 's5', 's6']);
  });
});
