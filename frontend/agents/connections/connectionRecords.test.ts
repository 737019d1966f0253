import { describe, expect, it } from 'vitest';
import { connectionAlias, readConnectorDefinition } from './connectionRecords';

describe('connectionAlias', () => {
  it.each([
    ['trims, lowers and joins runs of other characters with one "_"', ' Bank of X — Daily ', 'bank_of_x_daily'],
    ['puts "c_" before a leading digit', '2024 exports', 'c_2024_exports'],
    ['drops "_" at both ends', '__SFTP (prod)!', 'sftp_prod'],
    ['keeps an alias as it is', 'acme_sftp', 'acme_sftp'],
    ['turns accented letters into separators', 'Café Ñandú', 'caf_and'],
    ['is empty without a letter or digit', '***', ''],
    ['is empty for blanks', '   ', ''],
    ['cuts to 80 characters', 'a'.repeat(100), 'a'.repeat(80)],
    ['cuts after putting "c_" first', '9'.repeat(100), `c_${'9'.repeat(78)}`],
  ])('%s', (_case, name, alias) => {
    expect(connectionAlias(name)).toBe(alias);
  });
});

describe('readConnectorDefinition', () => {
  it('keeps methods and fields with an id or name, and names the connector by its id when it has no name', () => {
    expect(
      readConnectorDefinition({
        id: 'sftp',
        authentication: [{ id: 'password', kind: 'credentials' }, { kind: 'oauth2' }],
        fields: [{ name: 'host', label: 'Host', secret: false }, { label: 'nameless' }, { name: 'password', secret: true, authentication: ['password', 3] }],
      }),
    ).toEqual({
      id: 'sftp',
      name: 'sftp',
      description: '',
      authentication: [{ id: 'password', kind: 'credentials' }],
      fields: [
        { name: 'host', label: 'Host', kind: '', secret: false, placeholder: '', help: '', authentication: [] },
        { name: 'password', label: 'password', kind: '', secret: true, placeholder: '', help: '', authentication: ['password'] },
      ],
    });
    expect(readConnectorDefinition({ name: 'No id' })).toBeNull();
  });
});
