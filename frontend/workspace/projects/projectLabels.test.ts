import { afterEach, describe, expect, it } from 'vitest';
import { setUiLanguage } from '../../platform/i18n';
import {
  collapseLineBreaks,
  ownAccessSourcesLabel,
  projectCreatorLabel,
  projectMatchesQuery,
  projectMemberCount,
} from './projectLabels';
import { readProject, readProjectAppearance } from './projectRecords';

afterEach(async () => {
  await setUiLanguage('en');
});

describe('collapseLineBreaks', () => {
  it.each([
    ['a run of CR and LF is one space', 'Month\r\n\r\nend', 'Month end'],
    ['each kind of break counts', 'a\nb\rc\u2028d\u2029e', 'a b c d e'],
    ['other white space stays', 'a\tb  c', 'a\tb  c'],
  ])('%s', (_name, text, expected) => {
    expect(collapseLineBreaks(text)).toBe(expected);
  });
});

describe('labels of a project', () => {
  it('match the query in the name or the description, after locale lower-casing', () => {
    const project = { name: 'İstanbul Close', description: 'Quarter END' };
    expect(projectMatchesQuery(project, 'end')).toBe(true);
    expect(projectMatchesQuery(project, 'close')).toBe(true);
    expect(projectMatchesQuery({ name: 'Close', description: null }, 'payroll')).toBe(false);
  });

  it.each([
    ['the signed-in user made it', { ownerId: 'u1', ownerName: 'Ada' }, 'Created by you'],
    ['another member with a name', { ownerId: 'u2', ownerName: 'Grace' }, 'Created by Grace'],
    ['another member without a name', { ownerId: 'u2' }, 'Created by another member'],
  ])('name the creator: %s', (_name, project, expected) => {
    expect(projectCreatorLabel(project, 'u1')).toBe(expected);
  });

  it('names the creator in the interface language', async () => {
    await setUiLanguage('es');
    expect(projectCreatorLabel({ ownerId: 'u2', ownerName: 'Grace' }, 'u1')).toBe('Creado por Grace');
  });

  it('count one member when the server did not say', () => {
    expect(projectMemberCount({ accessMemberCount: 4 })).toBe(4);
    expect(projectMemberCount({})).toBe(1);
  });

  it('tell how the user reaches a project in fixed Spanish, in every language', async () => {
    await setUiLanguage('it');
    expect(
      ownAccessSourcesLabel([{ kind: 'owner' }, { kind: 'admin' }, { kind: 'organization' }, { kind: 'direct' }, { kind: 'team', name: 'Treasury' }, { kind: 'team' }, { kind: 'guest' }]),
    ).toBe('Propietario, Administrador de la organización, Organización, Acceso directo, Team: Treasury, Team: , guest');
  });
});

describe('reading a project', () => {
  it('keeps what reads and leaves out what does not', () => {
    expect(
      readProject({
        id: 'p1',
        name: 'Close',
        description: 7,
        ownerId: 'u1',
        visibility: 'secret',
        organizationAccessLevel: 'admin',
        pinnedAt: '2025-01-01T00:00:00Z',
        automationCount: 'many',
        appCount: 2,
        myPermissions: ['run.trigger', 3],
        myLevel: 'owner',
        accessSources: [{ kind: 'team', name: 'Ops' }, { name: 'no kind' }],
        clone: { phase: 'filling' },
      }),
    ).toEqual({
      id: 'p1',
      name: 'Close',
      description: null,
      ownerId: 'u1',
      organizationId: null,
      visibility: 'private',
      createdAt: '',
      pinnedAt: '2025-01-01T00:00:00Z',
      appCount: 2,
      myPermissions: ['run.trigger'],
      myLevel: 'owner',
      accessSources: [{ kind: 'team', name: 'Ops' }],
      clone: { phase: 'filling', issues: 0 },
    });
  });

  it.each([
    ['no id', { name: 'Close' }],
    ['no name', { id: 'p1' }],
    ['not an object', 'p1'],
  ])('refuses an entry with %s', (_name, value) => {
    expect(readProject(value)).toBeNull();
  });

  it.each([
    ['an icon', { type: 'icon', value: 'bank', color: 'green' }, { type: 'icon', value: 'bank', color: 'green' }],
    ['an unknown icon and colour, kept for drawing to fall back', { type: 'icon', value: 'unicorn', color: 'teal' }, { type: 'icon', value: 'unicorn', color: 'teal' }],
    ['an emoji without a colour', { type: 'emoji', value: '📊' }, { type: 'emoji', value: '📊', color: 'default' }],
    ['an unknown type', { type: 'sticker', value: 'x', color: 'red' }, null],
    ['an empty value', { type: 'icon', value: '', color: 'red' }, null],
    ['null', null, null],
  ])('reads a stored appearance: %s', (_name, value, expected) => {
    expect(readProjectAppearance(value)).toEqual(expected);
  });
});
