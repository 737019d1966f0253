import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { DEFAULT_APPEARANCE, type Appearance } from './appearance';
import { loadAppearance, loadAppearanceSafe, migrateAppearance, readAppearanceOwner, saveAppearance } from './appearanceStorage';

const record = (fields: Partial<Appearance>): Appearance => ({ ...DEFAULT_APPEARANCE, ...fields });
const json = (fields: Partial<Appearance>) => JSON.stringify(record(fields));

function seed(entries: Record<string, string>) {
  localStorage.clear();
  for (const [key, value] of Object.entries(entries)) localStorage.setItem(key, value);
}

function stored(): Record<string, string> {
  return Object.fromEntries(Array.from({ length: localStorage.length }, (_, index) => localStorage.key(index)!).map((key) => [key, localStorage.getItem(key)!]));
}

beforeEach(() => {
  localStorage.clear();
});
afterEach(() => {
  localStorage.clear();
});

describe('moving the older keys', () => {
  it.each<{ name: string; before: Record<string, string>; owner: string | null; answer: Appearance; after: Record<string, string> }>([
    {
      name: 'the older mode key goes to the first account to sign in, and the older keys go',
      before: { 'quarlent-theme': 'dark', 'quarlent-tema': 'light' },
      owner: 'u1',
      answer: record({ mode: 'dark' }),
      after: {
        'quarlent-appearance:u1': json({ mode: 'dark' }),
        'quarlent-appearance-owner': 'u1',
        'quarlent-appearance-migrated': 'true',
      },
    },
    {
      name: 'the Spanish mode key counts when the English one is absent',
      before: { 'quarlent-tema': 'dark' },
      owner: 'u1',
      answer: record({ mode: 'dark' }),
      after: { 'quarlent-appearance:u1': json({ mode: 'dark' }), 'quarlent-appearance-owner': 'u1', 'quarlent-appearance-migrated': 'true' },
    },
    {
      name: 'the older record wins over the older mode keys',
      before: { 'quarlent-appearance': json({ mode: 'light', lightPackage: 'graphite', darkPackage: 'graphite' }), 'quarlent-theme': 'dark' },
      owner: 'u1',
      answer: record({ mode: 'light', lightPackage: 'graphite', darkPackage: 'graphite' }),
      after: {
        'quarlent-appearance:u1': json({ mode: 'light', lightPackage: 'graphite', darkPackage: 'graphite' }),
        'quarlent-appearance-owner': 'u1',
        'quarlent-appearance-migrated': 'true',
      },
    },
    {
      name: 'an older record of another version gives way to the mode keys',
      before: { 'quarlent-appearance': JSON.stringify({ version: 0, mode: 'light' }), 'quarlent-theme': 'dark' },
      owner: 'u1',
      answer: record({ mode: 'dark' }),
      after: { 'quarlent-appearance:u1': json({ mode: 'dark' }), 'quarlent-appearance-owner': 'u1', 'quarlent-appearance-migrated': 'true' },
    },
    {
      name: 'a second account after the move starts from the defaults and writes no record',
      before: { 'quarlent-appearance:u1': json({ mode: 'dark' }), 'quarlent-appearance-owner': 'u1', 'quarlent-appearance-migrated': 'true' },
      owner: 'u2',
      answer: record({}),
      after: { 'quarlent-appearance:u1': json({ mode: 'dark' }), 'quarlent-appearance-owner': 'u2', 'quarlent-appearance-migrated': 'true' },
    },
    {
      name: 'the older values wait for the account named in the pending marker',
      before: { 'quarlent-appearance-migrated': 'pending:u1', 'quarlent-theme': 'dark' },
      owner: 'u2',
      answer: record({}),
      after: { 'quarlent-appearance-migrated': 'pending:u1', 'quarlent-theme': 'dark', 'quarlent-appearance-owner': 'u2' },
    },
    {
      name: 'the account named in the pending marker receives them',
      before: { 'quarlent-appearance-migrated': 'pending:u1', 'quarlent-theme': 'dark', 'quarlent-appearance-owner': 'u2' },
      owner: 'u1',
      answer: record({ mode: 'dark' }),
      after: { 'quarlent-appearance:u1': json({ mode: 'dark' }), 'quarlent-appearance-owner': 'u1', 'quarlent-appearance-migrated': 'true' },
    },
    {
      name: 'user ids are percent-encoded in keys and markers',
      before: { 'quarlent-appearance-migrated': 'pending:a%20b%2Fc', 'quarlent-theme': 'light' },
      owner: 'a b/c',
      answer: record({ mode: 'light' }),
      after: {
        'quarlent-appearance:a%20b%2Fc': json({ mode: 'light' }),
        'quarlent-appearance-owner': 'a b/c',
        'quarlent-appearance-migrated': 'true',
      },
    },
    {
      name: 'signed out: the anonymous record, the owner forgotten, the older keys left for an account',
      before: { 'quarlent-appearance-anonymous': json({ mode: 'dark' }), 'quarlent-appearance-owner': 'u1', 'quarlent-theme': 'light' },
      owner: null,
      answer: record({ mode: 'dark' }),
      after: { 'quarlent-appearance-anonymous': json({ mode: 'dark' }), 'quarlent-theme': 'light' },
    },
    {
      name: 'signed out before any move: the older values show',
      before: { 'quarlent-theme': 'dark' },
      owner: null,
      answer: record({ mode: 'dark' }),
      after: { 'quarlent-theme': 'dark' },
    },
  ])('$name', ({ before, owner, answer, after }) => {
    seed(before);
    expect(migrateAppearance(owner)).toEqual(answer);
    expect(stored()).toEqual(after);
  });

  it('loading for an account before the move marks the older values as that account’s', () => {
    seed({ 'quarlent-theme': 'dark' });
    expect(loadAppearance('u1')).toEqual(record({ mode: 'dark' }));
    expect(stored()).toEqual({ 'quarlent-theme': 'dark', 'quarlent-appearance-migrated': 'pending:u1' });
    expect(loadAppearance('u2')).toEqual(record({}));
  });

  it('answers what was loaded when a later write fails, and the defaults when reading fails', () => {
    seed({ 'quarlent-theme': 'dark' });
    const setItem = vi.spyOn(Storage.prototype, 'setItem').mockImplementation((key: string) => {
      if (key === 'quarlent-appearance-owner') throw new DOMException('full', 'QuotaExceededError');
    });
    expect(migrateAppearance('u1')).toEqual(record({ mode: 'dark' }));
    setItem.mockRestore();
    vi.spyOn(Storage.prototype, 'getItem').mockImplementation(() => {
      throw new DOMException('denied', 'SecurityError');
    });
    expect(migrateAppearance('u1')).toEqual(record({}));
    expect(loadAppearanceSafe('u1')).toEqual(record({}));
    expect(readAppearanceOwner()).toBeNull();
  });
});

describe('saving', () => {
  it('before the move, a signed-out save keeps the older mode key in step and drops the Spanish one', () => {
    seed({ 'quarlent-tema': 'light' });
    expect(saveAppearance(null, record({ mode: 'dark' }))).toBe(true);
    expect(stored()).toEqual({ 'quarlent-appearance-anonymous': json({ mode: 'dark' }), 'quarlent-theme': 'dark' });
  });

  it('after the move, a save writes only the account’s record', () => {
    seed({ 'quarlent-appearance-migrated': 'true' });
    expect(saveAppearance('u1', record({ mode: 'light' }))).toBe(true);
    expect(stored()).toEqual({ 'quarlent-appearance-migrated': 'true', 'quarlent-appearance:u1': json({ mode: 'light' }) });
  });

  it('answers false when storage refuses the write', () => {
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('full', 'QuotaExceededError');
    });
    expect(saveAppearance('u1', record({ mode: 'dark' }))).toBe(false);
  });

  it('reads the remembered owner, with an empty value as none', () => {
    seed({ 'quarlent-appearance-owner': '' });
    expect(readAppearanceOwner()).toBeNull();
    seed({ 'quarlent-appearance-owner': 'u7' });
    expect(readAppearanceOwner()).toBe('u7');
  });
});
