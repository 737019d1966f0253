import { describe, expect, it } from 'vitest';
import { accountMenuView, themeOptionForKey } from './accountMenuView';

const TEXTS = { admin: 'Admin', member: 'Member', noOrganization: 'No organization', user: 'User' };
const acme = { id: 'o1', name: 'Acme', slug: 'acme', role: 'owner' };

describe('the account menu view', () => {
  it.each([
    ['a name', { name: 'Ada Lovelace', email: 'ada@example.com' }, 'Ada Lovelace'],
    ['only an e-mail', { name: '', email: 'ada@example.com' }, 'ada@example.com'],
    ['neither', { name: null, email: null }, 'User'],
  ])('shows the user by %s', (_name, user, label) => {
    expect(accountMenuView({ user, activeOrganization: null, memberships: null }, TEXTS).userLabel).toBe(label);
  });

  it('shows "No organization" and its initials without an active organization', () => {
    expect(accountMenuView({ user: null, activeOrganization: null, memberships: null }, TEXTS)).toMatchObject({ organizationLabel: 'No organization', initials: 'NO', organizationDetail: '' });
  });

  it.each([
    ['an owner sees no role label', [acme], ''],
    ['an admin sees the role', [{ ...acme, role: 'admin' }], 'Admin'],
    ['names equal up to case and spaces show the slug', [{ ...acme, role: 'member' }, { id: 'o2', name: ' ACME ', slug: 'acme-2', role: 'owner' }], 'Member · acme'],
    ['names that differ by an accent do not', [acme, { id: 'o2', name: 'Acmé', slug: 'acme-2', role: 'owner' }], ''],
    ['a list without the active organization', [{ id: 'o2', name: 'Beta', slug: 'beta', role: 'admin' }], ''],
  ])('details: %s', (_name, memberships, detail) => {
    expect(accountMenuView({ user: null, activeOrganization: { id: 'o1', name: 'Acme' }, memberships }, TEXTS).organizationDetail).toBe(detail);
  });

  it.each([
    ['X', 'X'],
    ['Northwind Finance', 'NF'],
  ])('takes the initials of %s', (name, initials) => {
    expect(accountMenuView({ user: null, activeOrganization: { id: 'o1', name }, memberships: null }, TEXTS).initials).toBe(initials);
  });

  it.each([
    ['system', 'ArrowLeft', 'dark'],
    ['dark', 'ArrowRight', 'system'],
    ['light', 'Home', 'system'],
    ['system', 'End', 'dark'],
    ['light', 'ArrowDown', null],
  ] as const)('moves from %s with %s to %s', (from, key, to) => {
    expect(themeOptionForKey(from, key)).toBe(to);
  });
});
