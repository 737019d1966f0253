import { describe, expect, it } from 'vitest';
import { addressWithoutGoogleError, desktopCallbackAddress, isOneTimeCode, readDesktopLoginLink } from './desktopLoginLink';

const STATE = 'S'.repeat(40) + '_-9';
const CHALLENGE = 'c'.repeat(43);

function query(fields: Record<string, string | undefined>): string {
  const present = Object.entries(fields).filter((entry): entry is [string, string] => entry[1] !== undefined);
  return `?${new URLSearchParams(present).toString()}`;
}

describe('readDesktopLoginLink', () => {
  it.each([
    { name: 'the lowest port', port: '1024' },
    { name: 'the highest port', port: '65535' },
  ])('accepts $name', ({ port }) => {
    expect(readDesktopLoginLink(query({ port, state: STATE, challenge: CHALLENGE }))).toEqual({
      port: Number(port),
      state: STATE,
      challenge: CHALLENGE,
    });
  });

  it.each([
    { name: 'port 1023', fields: { port: '1023', state: STATE, challenge: CHALLENGE } },
    { name: 'port 65536', fields: { port: '65536', state: STATE, challenge: CHALLENGE } },
    { name: 'a port with a sign', fields: { port: '+5000', state: STATE, challenge: CHALLENGE } },
    { name: 'a port with a fraction', fields: { port: '5000.5', state: STATE, challenge: CHALLENGE } },
    { name: 'a port in hexadecimal', fields: { port: '0x1388', state: STATE, challenge: CHALLENGE } },
    { name: 'a port that names a host', fields: { port: '5000@evil.example', state: STATE, challenge: CHALLENGE } },
    { name: 'a state of 42 characters', fields: { port: '5000', state: STATE.slice(1), challenge: CHALLENGE } },
    { name: 'a state of 44 characters', fields: { port: '5000', state: `${STATE}a`, challenge: CHALLENGE } },
    { name: 'a challenge with "="', fields: { port: '5000', state: STATE, challenge: `${CHALLENGE.slice(1)}=` } },
    { name: 'a challenge in standard base64', fields: { port: '5000', state: STATE, challenge: `${CHALLENGE.slice(1)}+` } },
    { name: 'no port', fields: { state: STATE, challenge: CHALLENGE } },
    { name: 'no state', fields: { port: '5000', challenge: CHALLENGE } },
    { name: 'no challenge', fields: { port: '5000', state: STATE } },
  ])('refuses $name', ({ fields }) => {
    expect(readDesktopLoginLink(query(fields))).toBeNull();
  });
});

describe('desktop callback', () => {
  it('goes to the loopback address with the state first and the code second, unchanged', () => {
    const code = 'k'.repeat(42) + '-';
    const address = desktopCallbackAddress({ port: 49152, state: STATE, challenge: CHALLENGE }, code);
    expect(address).toBe(`http://127.0.0.1:49152/desktop-callback?state=${STATE}&code=${code}`);
  });

  it.each([
    { code: 'a'.repeat(43), valid: true },
    { code: 'a'.repeat(44), valid: false },
    { code: 'a'.repeat(42), valid: false },
    { code: `${'a'.repeat(42)}/`, valid: false },
    { code: 43, valid: false },
  ])('accepts only 43 URL-safe characters as a code ($code)', ({ code, valid }) => {
    expect(isOneTimeCode(code)).toBe(valid);
  });

  it('drops only the values that a failed Google return adds', () => {
    expect(addressWithoutGoogleError('https://app.example/desktop-login?port=5000&error=x&state=s&error_description=y&challenge=c')).toBe(
      'https://app.example/desktop-login?port=5000&state=s&challenge=c',
    );
  });
});
