// The pure rules of the role form, the team form and the access views, as tables.
import { describe, expect, it } from 'vitest';
import type { ProjectPermission } from '../../platform/access';
import { checkNewTeam, keptSelection } from './organizationTeams';
import { memberAccessCells, projectAccessPath, readMemberAccess, type AccessCellTexts } from './projectAccessDetail';
import { togglePermission } from './projectRoles';

describe('togglePermission', () => {
  it.each<{ name: string; from: string[]; toggle: ProjectPermission; checked: boolean; to: string[] }>([
    { name: 'adds in table order', from: ['project.read', 'automation.publish'], toggle: 'run.trigger', checked: true, to: ['project.read', 'run.trigger', 'automation.publish'] },
    { name: 'keeps project.read when it is unchecked', from: ['project.read'], toggle: 'project.read', checked: false, to: ['project.read'] },
    { name: 'puts project.read back into a list without it', from: ['file.upload'], toggle: 'app.edit', checked: true, to: ['project.read', 'file.upload', 'app.edit'] },
    { name: 'drops an unknown key', from: ['project.read', 'legacy.key'], toggle: 'file.upload', checked: false, to: ['project.read'] },
  ])('$name', ({ from, toggle, checked, to }) => {
    expect(togglePermission(from, toggle, checked)).toEqual(to);
  });
});

describe('checkNewTeam', () => {
  it.each([
    { name: ' Ops ', description: '  ', answer: { name: 'Ops', description: '' } },
    { name: '\t', description: '', answer: { code: 'nameRequired' } },
    { name: ` ${'n'.repeat(100)} `, description: '', answer: { name: 'n'.repeat(100), description: '' } },
    { name: 'n'.repeat(101), description: '', answer: { code: 'nameTooLong', max: 100 } },
    { name: 'Ops', description: ` ${'d'.repeat(500)} `, answer: { name: 'Ops', description: 'd'.repeat(500) } },
    { name: 'Ops', description: 'd'.repeat(501), answer: { code: 'descriptionTooLong', max: 500 } },
  ])('$name.length characters and a description of $description.length', ({ name, description, answer }) => {
    expect(checkNewTeam(name, description)).toEqual(answer);
  });

  it('keeps the selection while listed, else takes the first team or none', () => {
    const teams = [{ id: 'a', name: 'A' }, { id: 'b', name: 'B' }];
    expect([keptSelection(teams, 'b'), keptSelection(teams, 'gone'), keptSelection(teams, null), keptSelection([], 'a')]).toEqual(['b', 'a', 'a', null]);
  });
});

describe('member access cells', () => {
  const texts: AccessCellTexts = {
    level: (level) => level.toUpperCase(),
    via: (via, teamName) => (via === 'team' ? `Team ${teamName}` : via === 'direct' ? 'Direct' : null),
    viaWithAccess: (via, access) => `${via} · ${access}`,
    summary: (permissions) => permissions.filter((key) => key !== 'project.read').join(', '),
  };
  const project = { id: 'p', name: 'P', visibility: 'private' };

  it.each([
    {
      name: 'a level alone shows the entry level',
      sources: [{ via: 'direct', level: 'edit' }],
      cells: { access: 'EDIT', summary: null, via: ['Direct · EDIT'] },
    },
    {
      name: 'roles show their distinct names and the summary',
      sources: [
        { via: 'team', teamName: 'Ops', role: { name: 'Rec' } },
        { via: 'team', teamName: 'Tax', role: { name: 'Rec' } },
        { via: 'direct', level: 'view' },
      ],
      cells: { access: 'Rec', summary: 'run.trigger', via: ['Team Ops · Rec', 'Team Tax · Rec', 'Direct · VIEW'] },
    },
    {
      name: 'an unknown via stands as it is, without access when it has none',
      sources: [{ via: 'guest_link' }],
      cells: { access: 'EDIT', summary: null, via: ['guest_link'] },
    },
  ])('$name', ({ sources, cells }) => {
    const [entry] = readMemberAccess([{ project, level: 'edit', permissions: ['project.read', 'run.trigger'], sources }]);
    expect(entry && memberAccessCells(entry, texts)).toEqual(cells);
  });

  it('percent-encodes the project id in its access path', () => {
    expect(projectAccessPath('a/b?c&d')).toBe('/projects?access=a%2Fb%3Fc%26d');
  });
});
