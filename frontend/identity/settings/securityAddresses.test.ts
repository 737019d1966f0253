// The two addresses the security page opens: Google's, only on its account-authorization origin
// over https; the development mailbox's, only on the page's or the sign-in service's origin.
import { describe, expect, it } from 'vitest';
import { acceptedGoogleAddress, acceptedMailboxAddress } from './securityAddresses';

describe('the Google address', () => {
  it.each([
    { name: 'https on the origin', address: 'https://accounts.google.com/o/oauth2/v2/auth?state=s', accepted: 'https://accounts.google.com/o/oauth2/v2/auth?state=s' },
    { name: 'the default port written out', address: 'https://accounts.google.com:443/signin', accepted: 'https://accounts.google.com/signin' },
    { name: 'plain http', address: 'http://accounts.google.com/o/oauth2/v2/auth', accepted: null },
    { name: 'another Google host', address: 'https://www.google.com/o/oauth2/v2/auth', accepted: null },
    { name: 'a look-alike host', address: 'https://accounts.google.com.evil.example/o/oauth2', accepted: null },
    { name: 'the origin as a user name', address: 'https://accounts.google.com@evil.example/', accepted: null },
    { name: 'a user name on the origin', address: 'https://someone@accounts.google.com/', accepted: null },
    { name: 'another port', address: 'https://accounts.google.com:8443/', accepted: null },
    { name: 'a relative address', address: '/o/oauth2/v2/auth', accepted: null },
    { name: 'a script address', address: 'javascript:alert(1)', accepted: null },
    { name: 'none', address: null, accepted: null },
  ])('with $name is $accepted', ({ address, accepted }) => {
    expect(acceptedGoogleAddress(address)).toBe(accepted);
  });
});

describe('the development mailbox address', () => {
  const page = 'https://app.example/settings/security?authResult=confirmed';
  const auth = 'https://api.example/api/auth';
  it.each([
    { name: "on the page's origin", address: 'https://app.example/dev/mail/1', accepted: 'https://app.example/dev/mail/1' },
    { name: "on the sign-in service's origin", address: 'https://api.example/api/dev-mailbox/1', accepted: 'https://api.example/api/dev-mailbox/1' },
    { name: 'relative, resolved against the page', address: '/dev/mail/1', accepted: 'https://app.example/dev/mail/1' },
    { name: 'on another origin', address: 'https://mail.example/inbox', accepted: null },
    { name: 'on the page host over http', address: 'http://app.example/dev/mail/1', accepted: null },
    { name: 'with a user name', address: 'https://admin@app.example/dev/mail/1', accepted: null },
    { name: 'with a user name and password', address: 'https://admin:secret@api.example/api/dev-mailbox', accepted: null },
    { name: 'a script address', address: 'javascript:alert(document.cookie)', accepted: null },
    { name: 'a data address', address: 'data:text/html,<script>alert(1)</script>', accepted: null },
  ])('$name is $accepted', ({ address, accepted }) => {
    expect(acceptedMailboxAddress(address, page, auth)).toBe(accepted);
  });

  it('accepts a development server over http on its own origin', () => {
    expect(acceptedMailboxAddress('/api/dev-mailbox/1', 'http://localhost:5173/settings/security', 'http://localhost:5173/api/auth')).toBe(
      'http://localhost:5173/api/dev-mailbox/1',
    );
  });
});
