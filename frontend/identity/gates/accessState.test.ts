import { describe, expect, it } from 'vitest';
import { readAccessState } from './accessState';

const APPLICATION = {
  id: 'application-1',
  userId: 'user-1',
  organizationName: 'Northwind',
  interest: 'Reconcile card settlements every day.',
  contactType: 'phone',
  contactValue: '+57 300 123 4567',
  status: 'pending',
  version: 2,
  submittedAt: '2026-01-01T00:00:00.000Z',
  updatedAt: '2026-01-02T00:00:00.000Z',
  consumedAt: null,
  createdOrganizationId: null,
};
const STATE = {
  mode: 'closed_beta',
  email: 'ada@example.com',
  verified: true,
  canCreate: false,
  request: APPLICATION,
  invitations: [{ id: 'i'.repeat(32), organizationName: 'Globex', role: 'member', expiresAt: '2026-02-01T00:00:00.000Z' }],
  notifications: [
    { id: 'n1', kind: 'approved', status: 'mailbox', createdAt: '2026-01-03T00:00:00.000Z', subject: 'Approved', body: 'Hello', lastError: null },
  ],
};

describe('reading the access state', () => {
  it('reads a whole state, keeping the optional fields an application carries', () => {
    const withOptional = { ...STATE, request: { ...APPLICATION, note: null, cohort: 'spring', email: 'ada@example.com' } };
    expect(readAccessState(withOptional)).toEqual(withOptional);
    expect(readAccessState({ ...STATE, request: null, invitations: [], notifications: [] })?.request).toBeNull();
  });

  it.each([
    { name: 'an unknown mode', change: { mode: 'waitlist' } },
    { name: 'a verified flag as text', change: { verified: 'true' } },
    { name: 'no canCreate', change: { canCreate: undefined } },
    { name: 'a request that is a list', change: { request: [] } },
    { name: 'an application with an unknown status', change: { request: { ...APPLICATION, status: 'archived' } } },
    { name: 'an application whose version is text', change: { request: { ...APPLICATION, version: '2' } } },
    { name: 'an application without its interest', change: { request: { ...APPLICATION, interest: undefined } } },
    { name: 'an application with a note that is a number', change: { request: { ...APPLICATION, note: 4 } } },
    { name: 'invitations missing', change: { invitations: undefined } },
    { name: 'an invitation without its organization', change: { invitations: [{ id: 'x', role: 'member', expiresAt: '' }] } },
    { name: 'an invitation with an empty id', change: { invitations: [{ ...STATE.invitations[0], id: '' }] } },
    { name: 'a notification of an unknown kind', change: { notifications: [{ ...STATE.notifications[0], kind: 'welcome' }] } },
    { name: 'a notification whose body is an object', change: { notifications: [{ ...STATE.notifications[0], body: { html: '<p>' } }] } },
  ])('fails on $name', ({ change }) => {
    expect(readAccessState({ ...STATE, ...change })).toBeNull();
  });
});
