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
});
