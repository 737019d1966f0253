import { describe, expect, it } from 'vitest';
import { parseAppearance, resolveThemeMode, withSeparatePackages, withThemePackage, type Appearance } from './appearance';

const record = (fields: Partial<Appearance>): Appearance => ({
  version: 1,
  mode: 'system',
  lightPackage: 'classic',
  darkPackage: 'classic',
  separatePackages: false,
  ...fields,
});

describe('reading a stored record', () => {
  it.each([
    ['text that is not JSON is absent', '{"version":1,', null],
    ['another version is absent', JSON.stringify({ version: 2, mode: 'dark' }), null],
    ['a JSON value that is not a record is absent', 'null', null],
    ['an unknown mode reads as system', JSON.stringify({ version: 1, mode: 'auto' }), record({})],
    ['an unknown package reads as classic', JSON.stringify({ version: 1, mode: 'dark', lightPackage: 'neon' }), record({ mode: 'dark' })],
    [
      'without separate packages the dark package is the light one',
      JSON.stringify({ version: 1, mode: 'dark', lightPackage: 'classic', darkPackage: 'graphite', separatePackages: false }),
      record({ mode: 'dark' }),
    ],
    [
      'separate packages only when stored as exactly true',
      JSON.stringify({ version: 1, lightPackage: 'graphite', darkPackage: 'classic', separatePackages: 'true' }),
      record({ lightPackage: 'graphite', darkPackage: 'graphite' }),
    ],
    [
      'with separate packages each theme keeps its own',
      JSON.stringify({ version: 1, mode: 'light', lightPackage: 'classic', darkPackage: 'graphite', separatePackages: true }),
      record({ mode: 'light', darkPackage: 'graphite', separatePackages: true }),
    ],
  ])('%s', (_name, text, expected) => {
    expect(parseAppearance(text)).toEqual(expected);
  });
});

describe('record changes', () => {
  it('resolves the mode against the system preference', () => {
    expect([resolveThemeMode('system', true), resolveThemeMode('system', false), resolveThemeMode('light', true), resolveThemeMode('dark', false)]).toEqual([
      'dark',
      'light',
      'light',
      'dark',
    ]);
  });

  it.each([
    ['unified, for dark: both packages', record({}), 'dark', record({ lightPackage: 'graphite', darkPackage: 'graphite' })],
    ['separate, for dark: the dark package only', record({ separatePackages: true }), 'dark', record({ separatePackages: true, darkPackage: 'graphite' })],
    ['separate, for light: the light package only', record({ separatePackages: true }), 'light', record({ separatePackages: true, lightPackage: 'graphite' })],
  ] as const)('setting graphite %s', (_name, before, theme, after) => {
    expect(withThemePackage(before, theme, 'graphite')).toEqual(after);
  });

  it('turning separate packages on keeps both; off copies the package that shows into both', () => {
    const separate = record({ separatePackages: true, lightPackage: 'classic', darkPackage: 'graphite' });
    expect(withSeparatePackages(record({ lightPackage: 'graphite', darkPackage: 'graphite' }), true, 'light')).toEqual(
      record({ lightPackage: 'graphite', darkPackage: 'graphite', separatePackages: true }),
    );
    expect(withSeparatePackages(separate, false, 'dark')).toEqual(record({ lightPackage: 'graphite', darkPackage: 'graphite' }));
    expect(withSeparatePackages(separate, false, 'light')).toEqual(record({}));
  });
});
