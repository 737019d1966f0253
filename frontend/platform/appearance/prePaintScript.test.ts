// The inline script of index.html, run as the page runs it, against the same storage states as
// the client's own reading: the first paint must show what the client will show.
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeMatchMedia } from '../../testing/fakeMatchMedia';
import { activeThemePackage, DARK_SCHEME_QUERY, resolveThemeMode } from './appearance';
import { loadAppearanceSafe, readAppearanceOwner } from './appearanceStorage';

const indexPage = readFileSync(join(dirname(fileURLToPath(import.meta.url)), '..', '..', 'index.html'), 'utf8');
const inlineScripts = Array.from(indexPage.matchAll(/<script>([\s\S]*?)<\/script>/g), (match) => match[1] ?? '');

function runPrePaintScript() {
  // eslint-disable-next-line @typescript-eslint/no-implied-eval -- the page's own inline script, read from index.html
  (new Function(inlineScripts[0] ?? '') as () => void)();
  const root = document.documentElement;
  return { dark: root.classList.contains('dark'), themePackage: root.getAttribute('data-theme-package') };
}

function clientView() {
  const appearance = loadAppearanceSafe(readAppearanceOwner());
  const theme = resolveThemeMode(appearance.mode, window.matchMedia(DARK_SCHEME_QUERY).matches);
  return { dark: theme === 'dark', themePackage: activeThemePackage(appearance, theme) };
}

function seed(entries: Record<string, string>) {
  localStorage.clear();
  for (const [key, value] of Object.entries(entries)) localStorage.setItem(key, value);
}

const v1 = (fields: Record<string, unknown>) => JSON.stringify({ version: 1, ...fields });

beforeEach(() => {
  document.documentElement.removeAttribute('class');
  document.documentElement.removeAttribute('data-theme-package');
});
afterEach(() => {
  localStorage.clear();
});

describe('the pre-paint script', () => {
  it("is the index page's first inline script, run in the head before anything is painted", () => {
    expect(indexPage.slice(0, indexPage.indexOf('</head>'))).toContain(inlineScripts[0]);
  });

  it.each<{ name: string; storage: Record<string, string>; systemDark: boolean; expected: { dark: boolean; themePackage: string } }>([
    { name: 'nothing stored, light system', storage: {}, systemDark: false, expected: { dark: false, themePackage: 'classic' } },
    { name: 'nothing stored, dark system', storage: {}, systemDark: true, expected: { dark: true, themePackage: 'classic' } },
    { name: 'only the older mode key, signed out', storage: { 'quarlent-theme': 'dark' }, systemDark: false, expected: { dark: true, themePackage: 'classic' } },
    { name: 'the Spanish older key', storage: { 'quarlent-tema': 'light' }, systemDark: true, expected: { dark: false, themePackage: 'classic' } },
    {
      name: 'the older record, before the move',
      storage: { 'quarlent-appearance': v1({ mode: 'light', lightPackage: 'graphite' }) },
      systemDark: true,
      expected: { dark: false, themePackage: 'graphite' },
    },
    {
      name: 'the remembered owner’s record with separate packages, dark system',
      storage: {
        'quarlent-appearance-owner': 'u1',
        'quarlent-appearance:u1': v1({ mode: 'system', lightPackage: 'classic', darkPackage: 'graphite', separatePackages: true }),
        'quarlent-appearance-migrated': 'true',
      },
      systemDark: true,
      expected: { dark: true, themePackage: 'graphite' },
    },
    {
      name: 'a dark package without separate packages reads as the light one',
      storage: { 'quarlent-appearance-anonymous': v1({ mode: 'dark', lightPackage: 'classic', darkPackage: 'graphite', separatePackages: false }) },
      systemDark: false,
      expected: { dark: true, themePackage: 'classic' },
    },
    {
      name: 'an unknown stored mode reads as system',
      storage: { 'quarlent-appearance-anonymous': v1({ mode: 'auto', lightPackage: 'graphite' }) },
      systemDark: true,
      expected: { dark: true, themePackage: 'graphite' },
    },
    {
      name: 'an unreadable record counts as absent',
      storage: { 'quarlent-appearance-anonymous': '{"version":1', 'quarlent-theme': 'dark' },
      systemDark: false,
      expected: { dark: true, themePackage: 'classic' },
    },
    {
      name: 'the older values belong to the account in the pending marker, not the remembered one',
      storage: { 'quarlent-appearance-owner': 'u2', 'quarlent-appearance-migrated': 'pending:u1', 'quarlent-theme': 'dark' },
      systemDark: false,
      expected: { dark: false, themePackage: 'classic' },
    },
    {
      name: 'after the move the older keys are not read',
      storage: { 'quarlent-appearance-migrated': 'true', 'quarlent-theme': 'dark' },
      systemDark: false,
      expected: { dark: false, themePackage: 'classic' },
    },
  ])('$name', ({ storage, systemDark, expected }) => {
    installFakeMatchMedia({ [DARK_SCHEME_QUERY]: systemDark });
    seed(storage);
    expect(runPrePaintScript()).toEqual(expected);
    seed(storage);
    expect(clientView()).toEqual(expected);
  });

  it('writes only the remembered owner’s pending marker, and only before the move', () => {
    installFakeMatchMedia();
    seed({ 'quarlent-appearance-owner': 'a b', 'quarlent-theme': 'dark' });
    expect(runPrePaintScript()).toEqual({ dark: true, themePackage: 'classic' });
    expect(localStorage.getItem('quarlent-appearance-migrated')).toBe('pending:a%20b');
    expect(localStorage.getItem('quarlent-theme')).toBe('dark');
    expect(localStorage.length).toBe(3);
  });

  it('goes on with what it read when storage fails, and sets the package without media queries', () => {
    vi.spyOn(Storage.prototype, 'getItem').mockImplementation(() => {
      throw new DOMException('denied', 'SecurityError');
    });
    vi.stubGlobal('matchMedia', undefined);
    expect(runPrePaintScript()).toEqual({ dark: false, themePackage: 'classic' });
  });
});
