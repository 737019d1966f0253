// The pure rules of the organization pages: initials, the directory search, invitation error codes
// and the default language's values.
import { describe, expect, it } from 'vitest';
import { ApiRequestError } from '../../platform/api';
import { filterMembers, invitationErrorInfo, isOrganizationLanguageChange, memberChangeErrorInfo, memberInitials, organizationLanguageValue } from './organizationAdministration';

describe('memberInitials', () => {
  it.each([
    { user: { name: 'Ada Lovelace', email: 'ada@example.com' }, initials: 'AL' },
    { user: { name: '  grace  brewster hopper ', email: '' }, initials: 'GB' },
    { user: { name: '', email: 'bob.stone@example.com' }, initials: 'BE' },
    { user: { name: '   ' }, initials: '?' },
    { user: {}, initials: '?' },
  ])('$initials for $user', ({ user, initials }) => {
    expect(memberInitials({ user })).toBe(initials);
  });
});

describe('filterMembers', () => {
  const members = [
    { id: 'a', user: { name: 'Ada Lovelace', email: 'ada@example.com' } },
    { id: 'b', user: { name: 'Bob Stone', email: 'BOB@Example.com' } },
  ];
  it.each([
    { query: '', ids: ['a', 'b'] },
    { query: '   ', ids: ['a', 'b'] },
    { query: 'LOVE', ids: ['a'] },
    { query: ' bob@ex ', ids: ['b'] },
    { query: 'example', ids: ['a', 'b'] },
    { query: 'zed', ids: [] },
  ])('"$query" keeps $ids', ({ query, ids }) => {
    expect(filterMembers(members, query).map((member) => member.id)).toEqual(ids);
  });
});

describe('error infos', () => {
  it.each([
    { name: 'a known code', error: { code: 'INVITATION_EMAIL_NOT_CONFIGURED', message: 'x' }, code: 'INVITATION_EMAIL_NOT_CONFIGURED' },
    { name: 'an unknown code', error: { code: 'BRAND_NEW', message: 'x' }, code: 'INVITATION_SEND_FAILED' },
    { name: 'no code', error: { message: 'x' }, code: 'INVITATION_SEND_FAILED' },
    { name: 'a network failure', error: new TypeError('Failed to fetch'), code: 'INVITATION_SEND_FAILED' },
  ])('an invitation refused with $name reads as $code', ({ error, code }) => {
    expect(invitationErrorInfo(error).code).toBe(code);
  });

  it('keeps an ApiRequestError and reads anything else as MEMBER_CHANGE_FAILED', () => {
    expect(memberChangeErrorInfo(new ApiRequestError({ code: 'FORBIDDEN' }))).toEqual({ code: 'FORBIDDEN' });
    expect(memberChangeErrorInfo(new Error('boom'))).toEqual({ code: 'MEMBER_CHANGE_FAILED' });
  });
});

describe('the default language', () => {
  it.each([
    { stored: null, value: 'none' },
    { stored: 'it', value: 'it' },
    { stored: 'de', value: 'none' },
  ])('$stored shows as $value', ({ stored, value }) => {
    expect(organizationLanguageValue(stored)).toBe(value);
  });

  it.each([
    { value: 'es', current: 'none' as const, change: true },
    { value: 'none', current: 'es' as const, change: true },
    { value: 'es', current: 'es' as const, change: false },
    { value: 'de', current: 'none' as const, change: false },
  ])('$value over $current is a change: $change', ({ value, current, change }) => {
    expect(isOrganizationLanguageChange(value, current)).toBe(change);
  });
});
