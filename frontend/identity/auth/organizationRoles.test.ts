import { describe, expect, it } from 'vitest';
import { initialsOf, isAdminRole, organizationSubtitle, roleLabel } from './organizationRoles';

const LABELS = { admin: 'Admin', member: 'Member' };

describe('role texts', () => {
  it.each([
    { role: 'owner', admin: true, label: 'Admin' },
    { role: 'Owner, member', admin: true, label: 'Admin' },
    { role: 'admin', admin: true, label: 'Admin' },
    { role: ' ADMIN ', admin: true, label: 'Admin' },
    { role: 'member,admin', admin: false, label: 'Member' },
    { role: ' member', admin: false, label: 'Member' },
    { role: 'auditor', admin: false, label: 'auditor' },
    { role: '', admin: false, label: '—' },
    { role: null, admin: false, label: '—' },
  ])('"$role" reads as $label', ({ role, admin, label }) => {
    expect(isAdminRole(role)).toBe(admin);
    expect(roleLabel(role)).toBe(label);
  });
});

describe('organization subtitles', () => {
  const organizations = [
    { id: 'a', name: 'Acme', slug: 'acme-1x2y' },
    { id: 'b', name: ' ACME ', slug: 'acme-9z8w' },
    { id: 'c', name: 'Café', slug: 'cafe-aaaa' },
    { id: 'd', name: 'Cafe', slug: 'cafe-bbbb' },
  ];

  it.each([
    { id: 'a', role: 'admin', subtitle: 'Admin · acme-1x2y' },
    { id: 'b', role: 'member', subtitle: 'Member · acme-9z8w' },
    // An owner has no label of its own; names that differ by an accent are different names.
    { id: 'c', role: 'owner', subtitle: '' },
    { id: 'd', role: undefined, subtitle: '' },
  ])('organization $id with role $role', ({ id, role, subtitle }) => {
    const organization = organizations.find((entry) => entry.id === id)!;
    expect(organizationSubtitle(organization, organizations, role, LABELS)).toBe(subtitle);
  });
});

describe('initials', () => {
  it.each([
    { name: '   ', initials: '--' },
    { name: 'quarlent', initials: 'QU' },
    { name: '  ada  lovelace  byron ', initials: 'AL' },
    { name: 'émile zola', initials: 'ÉZ' },
  ])('"$name" gives $initials', ({ name, initials }) => {
    expect(initialsOf(name)).toBe(initials);
  });
});
