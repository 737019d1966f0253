import { describe, expect, it } from 'vitest';
import { findCreatedProject } from './projectFormWorkflows';
import type { Project } from './projectRecords';

const project = (id: string, name: string, createdAt: string) => ({ id, name, createdAt }) as Project;
const close = project('p1', 'Close', '2026-03-01T09:00:00.000Z');

describe('the project a create made, from the reloaded list', () => {
  it.each([
    { name: 'the new project with the name sent', before: [close], after: [close, project('p2', 'Payroll', '2026-03-02T09:00:00.000Z')], id: 'p2' },
    { name: 'not one listed before under the same name', before: [close], after: [close], sent: 'Close', id: null },
    { name: 'the newest of several new ones with the name', before: [close], after: [project('p2', 'Payroll', '2026-03-02T09:00:00.000Z'), project('p3', 'Payroll', '2026-03-03T09:00:00.000Z'), close], id: 'p3' },
    { name: 'none when only another name is new', before: [close], after: [close, project('p2', 'Payables', '2026-03-02T09:00:00.000Z')], id: null },
    { name: 'none when the reload gave no list', before: [close], after: null, id: null },
  ])('$name', ({ before, after, sent = 'Payroll', id }) => {
    expect(findCreatedProject(before, after, sent)).toBe(id);
  });
});
