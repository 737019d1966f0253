import { describe, expect, it } from 'vitest';
import { redactDiagnosticText } from './redactDiagnosticText';

describe('redactDiagnosticText', () => {
  const cases: { name: string; text: string; redacted: string }[] = [
    {
      name: 'an authorization header with a bearer token',
      text: 'request failed: Authorization: Bearer eyJhbGciOi.eyJzdWIi.c2ln-_x',
      redacted: 'request failed: Authorization: Bearer [redacted]',
    },
    { name: 'a bearer token in any letter case', text: 'bearer abc.def', redacted: 'Bearer [redacted]' },
    {
      name: 'a bearer token with "+", "/" and "="',
      text: 'Bearer ab+cd/ef==',
      redacted: 'Bearer [redacted]',
    },
    {
      name: 'Basic credentials',
      text: 'Authorization: Basic dXNlcjpzM2NyZXQ=',
      redacted: 'Authorization: Basic [redacted]',
    },
    { name: 'the word basic in prose', text: 'a basic check failed', redacted: 'a basic check failed' },
    { name: 'a prefixed access token', text: 'used ghp_abcdefghijklmnopqrstuvwxyz0123', redacted: 'used [redacted]' },
    { name: 'a service secret key', text: 'key sk_live_4eC39HqLyjWDarjtT1zdp7dc end', redacted: 'key [redacted] end' },
    { name: 'a prefix in upper case is not a token form', text: 'GHP_abcdefghijklmnopqrstuvwxyz', redacted: 'GHP_abcdefghijklmnopqrstuvwxyz' },
    { name: 'a prefix followed by too little', text: 'ghp_short', redacted: 'ghp_short' },
    {
      name: 'a cookie header keeps its name and loses the rest of the line',
      text: 'Cookie: session=abc; theme=dark\nnext line',
      redacted: 'Cookie: [redacted]\nnext line',
    },
    { name: 'a set-cookie header', text: 'set-cookie:id=1; HttpOnly', redacted: 'set-cookie: [redacted]' },
    { name: 'token=value', text: 'token=abcdefgh12', redacted: 'token=[redacted]' },
    { name: 'secret: "value"', text: 'secret: "s3cr3t-value"', redacted: 'secret=[redacted]' },
    { name: 'api_key and api-key and apikey', text: 'api_key=12345678 api-key:abcdefgh APIKEY=zzzzzzzz', redacted: 'api_key=[redacted] api-key=[redacted] APIKEY=[redacted]' },
    { name: 'a value shorter than 8 characters stays', text: 'token=abc', redacted: 'token=abc' },
    { name: 'camelCase keys', text: 'accessToken=abcdefgh1234 refresh_token: zyxwvuts9876 clientSecret=qwertyuiop', redacted: 'accessToken=[redacted] refresh_token=[redacted] clientSecret=[redacted]' },
    { name: 'a token value with "+", "/" and "="', text: 'token=abcd+efgh/ijkl==', redacted: 'token=[redacted]' },
    {
      name: 'tokens in a JSON-logged object',
      text: '{"accessToken":"abcdefgh1234","user":{"sessionToken":"x1"},"count":3}',
      redacted: '{"accessToken":"[redacted]","user":{"sessionToken":"[redacted]"},"count":3}',
    },
    {
      name: 'passwords, in JSON and as assignments, whatever their length',
      text: '{"password":"hunter2","name":"ada"} password=pw1 newPassword: "two words"',
      redacted: '{"password":"[redacted]","name":"ada"} password=[redacted] newPassword=[redacted]',
    },
    {
      name: 'headers logged as JSON',
      text: '{"cookie":"a=b","set-auth-token":"t0k3n"}',
      redacted: '{"cookie":"[redacted]","set-auth-token":"[redacted]"}',
    },
    { name: 'user and password in an address', text: 'GET https://ada:pa55@example.com/x', redacted: 'GET https://[redacted]@example.com/x' },
    { name: 'ordinary text', text: 'TypeError: Failed to fetch /api/chats', redacted: 'TypeError: Failed to fetch /api/chats' },
  ];

  it.each(cases)('$name', ({ text, redacted }) => {
    expect(redactDiagnosticText(text)).toBe(redacted);
  });

  // A text cut at its end may hold the start of a secret whose closing part was cut off.
  const cutCases: { name: string; text: string; redacted: string }[] = [
    { name: 'a JSON value cut before its closing quote', text: '{"user":"ada","accessToken":"eyJhbGciOiJIUzI1', redacted: '{"user":"ada","accessToken":"[redacted]' },
    { name: 'a JSON value cut after a backslash', text: '{"password":"a\\', redacted: '{"password":"[redacted]' },
    { name: 'an assigned token cut short', text: 'retry with token=abc', redacted: 'retry with token=[redacted]' },
    { name: 'a prefixed token cut short', text: 'used ghp_abc', redacted: 'used [redacted]' },
    { name: 'an address cut inside its password', text: 'GET https://ada:pa', redacted: 'GET https://[redacted]' },
    { name: 'an address cut inside its user', text: 'GET https://ada', redacted: 'GET https://[redacted]' },
    { name: 'Basic credentials cut short', text: 'Authorization: Basic dXNl', redacted: 'Authorization: Basic [redacted]' },
    { name: 'a quoted password cut before its closing quote', text: 'login password="two wor', redacted: 'login password=[redacted]' },
    { name: 'a text that ends before any value', text: '{"accessToken":', redacted: '{"accessToken":' },
    { name: 'a closed secret before the cut', text: 'token=abcdefgh12 and more', redacted: 'token=[redacted] and more' },
  ];

  it.each(cutCases)('cut at its end: $name', ({ text, redacted }) => {
    expect(redactDiagnosticText(text, { cutAtEnd: true })).toBe(redacted);
  });

  it.each(cutCases.slice(0, 4))('not cut: $name is not taken for a secret it does not close', ({ text }) => {
    expect(redactDiagnosticText(text)).toBe(text);
  });
});

/** The redaction's reads of characters while `redact` runs (it reads each one with `charCodeAt`). */
function readsDuring(redact: () => string): { redacted: string; reads: number } {
  const prototype = String.prototype;
  const read = Object.getOwnPropertyDescriptor(prototype, 'charCodeAt');
  if (read === undefined) throw new Error('no charCodeAt');
  const original = read.value as (this: string, index: number) => number;
  let reads = 0;
  Object.defineProperty(prototype, 'charCodeAt', {
    ...read,
    value(this: string, index: number) {
      reads += 1;
      return original.call(this, index);
    },
  });
  try {
    return { redacted: redact(), reads };
  } finally {
    Object.defineProperty(prototype, 'charCodeAt', read);
  }
}

describe('the work of a redaction', () => {
  // Eight passes, each reading a character a few times at most (a look at it, a word's letters).
  const READS_PER_CHARACTER = 40;
  const SECRET = '; token=abcdefgh12';
  // Texts whose every place could start a secret form that runs on to the text's end: a matcher
  // that tries each place anew reads such a text once per place.
  const shapes: { name: string; unit: string; start?: string }[] = [
    { name: 'names joined by dashes', unit: 'a-' },
    { name: 'names joined by dots', unit: 'a.' },
    { name: 'one quoted name of key words', unit: 'token', start: '"' },
    { name: 'quoted keys whose values never close', unit: '"token":"\\\n', start: '"token":"' },
    { name: 'password values that never close', unit: 'password="x ', start: "password='" },
    { name: 'white space after bearer', unit: ' ', start: 'bearer' },
    { name: 'schemes without credentials', unit: 'x+y://a:b' },
    { name: 'prefixes of tokens', unit: 'sk_a-' },
  ];

  it.each(shapes)('reads $name, a kilobyte and a megabyte, a bounded number of times a character', ({ unit, start = '' }) => {
    for (const size of [1024, 1024 * 1024]) {
      const text = `${start}${unit.repeat(Math.ceil(size / unit.length))}${SECRET}`;
      const { redacted, reads } = readsDuring(() => redactDiagnosticText(text));
      expect(redacted.endsWith('; token=[redacted]')).toBe(true);
      expect(reads).toBeGreaterThanOrEqual(text.length);
      expect(reads).toBeLessThanOrEqual(READS_PER_CHARACTER * text.length);
    }
  });
});
