import { describe, expect, it } from 'vitest';
import { authPathWithNext, loginPath, readSafeNextPath, signUpNextOf } from './safeNextPath';

const id32 = 'a'.repeat(16) + 'B'.repeat(8) + '0_-9'.repeat(2);
const id128 = 'x'.repeat(128);

describe('readSafeNextPath', () => {
  it.each([
    { name: 'an invitation with a 32-character id', query: `?next=/accept-invitation/${id32}`, next: `/accept-invitation/${id32}` },
    { name: 'an invitation with a 128-character id', query: `next=/accept-invitation/${id128}`, next: `/accept-invitation/${id128}` },
    { name: 'a shared App', query: '?next=/s/quarterly-report-2', next: '/s/quarterly-report-2' },
    { name: 'a shared artifact', query: '?next=%2Fd%2Fabc-123', next: '/d/abc-123' },
    { name: 'a shared App reference of 80 characters', query: `?next=/s/${'a'.repeat(80)}`, next: `/s/${'a'.repeat(80)}` },
  ])('keeps $name', ({ query, next }) => {
    expect(readSafeNextPath(query)).toBe(next);
  });

  it.each([
    { name: 'no next at all', query: '' },
    { name: 'an empty next', query: '?next=' },
    { name: 'a project page', query: '?next=/projects/p1' },
    { name: 'the landing page', query: '?next=/chat/new' },
    { name: 'an invitation id of 31 characters', query: `?next=/accept-invitation/${'a'.repeat(31)}` },
    { name: 'an invitation id of 129 characters', query: `?next=/accept-invitation/${'a'.repeat(129)}` },
    { name: 'a shared App reference of 81 characters', query: `?next=/s/${'a'.repeat(81)}` },
    { name: 'a shared App reference in upper case', query: '?next=/s/Report' },
    { name: 'a protocol-relative address', query: '?next=//evil.example/s/x' },
    { name: 'a path that turns protocol-relative', query: '?next=/s//evil.example' },
    { name: 'a backslash variant', query: '?next=/%5Cevil.example' },
    { name: 'an absolute https address', query: '?next=https://evil.example/s/x' },
    { name: 'an absolute address made to look like a path', query: '?next=https://app.example/d/x' },
    { name: 'a script address', query: '?next=javascript:alert(1)' },
    { name: 'a script address in mixed case', query: '?next=JavaScript:alert(1)' },
    { name: 'an encoded protocol-relative address', query: '?next=%2F%2Fevil.example' },
    { name: 'a doubly encoded address', query: '?next=%252F%252Fevil.example' },
    { name: 'an encoded slash inside the reference', query: '?next=/s/a%2F..%2F..%2Fevil' },
    { name: 'a path climbing out of the share', query: '?next=/s/../login' },
    { name: 'a share with a query', query: '?next=/s/app%3Fx%3D1' },
    { name: 'a share with a fragment', query: '?next=/s/app%23top' },
    { name: 'a share followed by a line break', query: '?next=/s/app%0A' },
  ])('refuses $name', ({ query }) => {
    expect(readSafeNextPath(query)).toBeNull();
  });

  it('reads the first next when there are several', () => {
    expect(readSafeNextPath('?next=/s/first&next=//evil')).toBe('/s/first');
    expect(readSafeNextPath('?next=//evil&next=/s/second')).toBeNull();
  });
});

describe('auth page addresses', () => {
  it('appends the percent-encoded next only when there is one', () => {
    expect(authPathWithNext('sign-up', null)).toBe('/sign-up');
    expect(authPathWithNext('sign-up', `/accept-invitation/${id32}`)).toBe(`/sign-up?next=%2Faccept-invitation%2F${id32}`);
    expect(authPathWithNext('login', '/s/app')).toBe('/login?next=%2Fs%2Fapp');
  });

  it('builds the sign-in address only with a safe next', () => {
    expect(loginPath()).toBe('/login');
    expect(loginPath('/d/doc-1')).toBe('/login?next=%2Fd%2Fdoc-1');
    expect(loginPath('https://evil.example')).toBe('/login');
  });

  it('passes only invitations on to the sign-up link', () => {
    expect(signUpNextOf(`/accept-invitation/${id32}`)).toBe(`/accept-invitation/${id32}`);
    expect(signUpNextOf('/s/app')).toBeNull();
    expect(signUpNextOf(null)).toBeNull();
  });
});
