import { describe, expect, it, vi } from 'vitest';
import {
  ApiRequestError,
  UNKNOWN_API_ERROR,
  apiErrorInfoOf,
  normalizeApiError,
  readApiErrorInfo,
  readJsonBody,
  withFallbackErrorCode,
} from './apiErrors';
import { lastCorrelationId, newCorrelationId, withCorrelationId } from './correlation';

describe('normalizeApiError', () => {
  it.each<[string, unknown, unknown]>([
    ['keeps only known keys with text or number values', { code: 'X', params: { max: 5, field: 'name', other: 1, min: true } }, { code: 'X', params: { max: 5, field: 'name' } }],
    ['keeps every known key', { code: 'X', params: { max: 1, min: 0, field: 'f', grants: 3, permission: 'run.trigger', requiredLevel: 'operate', projects: 2 } }, { code: 'X', params: { max: 1, min: 0, field: 'f', grants: 3, permission: 'run.trigger', requiredLevel: 'operate', projects: 2 } }],
    ['gives the code alone when no parameter survives', { code: 'X', params: { other: 1 } }, { code: 'X' }],
    ['gives the code alone when params is not an object', { code: 'X', params: 'max' }, { code: 'X' }],
    ['gives the code alone when params is null', { code: 'X', params: null }, { code: 'X' }],
    ['drops the server message', { code: 'X', message: 'internal detail' }, { code: 'X' }],
    ['keeps the code of an authentication client error', Object.assign(new Error('Invalid'), { code: 'INVALID_EMAIL_OR_PASSWORD' }), { code: 'INVALID_EMAIL_OR_PASSWORD' }],
    ['gives UNKNOWN for an empty code', { code: '' }, UNKNOWN_API_ERROR],
    ['gives UNKNOWN for a code that is not text', { code: 404 }, UNKNOWN_API_ERROR],
    ['gives UNKNOWN without a code', { message: 'x' }, UNKNOWN_API_ERROR],
    ['gives UNKNOWN for null', null, UNKNOWN_API_ERROR],
    ['gives UNKNOWN for a text', 'FORBIDDEN', UNKNOWN_API_ERROR],
    ['ignores inherited parameters', { code: 'X', params: Object.create({ max: 9 }) as object }, { code: 'X' }],
  ])('%s', (_name, value, expected) => {
    expect(normalizeApiError(value)).toEqual(expected);
  });
});

describe('reading answers', () => {
  it.each<[string, string, unknown]>([
    ['an empty body', '', null],
    ['a blank body', ' \n\t ', null],
    ['the number 0', '0', 0],
    ['an object', '{"a":[1]}', { a: [1] }],
  ])('readJsonBody of %s', async (_name, body, expected) => {
    expect(await readJsonBody(new Response(body))).toEqual(expected);
  });

  it('readJsonBody rejects a body that is not JSON', async () => {
    await expect(readJsonBody(new Response('<html>'))).rejects.toThrow(SyntaxError);
  });

  it.each<[string, Response, unknown]>([
    ['a server error body', Response.json({ code: 'PROJECT_NAME_TOO_LONG', message: 'too long', params: { max: 80 } }, { status: 400 }), { code: 'PROJECT_NAME_TOO_LONG', params: { max: 80 } }],
    ['a body that is not JSON', new Response('Bad gateway', { status: 502 }), UNKNOWN_API_ERROR],
    ['an empty body', new Response(null, { status: 500 }), UNKNOWN_API_ERROR],
    ['a JSON body without a code', Response.json(['FORBIDDEN'], { status: 403 }), UNKNOWN_API_ERROR],
  ])('readApiErrorInfo of %s', async (_name, answer, expected) => {
    expect(await readApiErrorInfo(answer)).toEqual(expected);
  });

  it('readApiErrorInfo resolves UNKNOWN when the body cannot be read', async () => {
    const answer = new Response('{}');
    await answer.text();
    expect(await readApiErrorInfo(answer)).toEqual(UNKNOWN_API_ERROR);
  });
});

describe('ApiRequestError and fallback codes', () => {
  it('names itself, carries the info and uses the code as its message', () => {
    const error = new ApiRequestError({ code: 'FORBIDDEN' });
    expect(error).toBeInstanceOf(Error);
    expect([error.name, error.message, error.info]).toEqual(['ApiRequestError', 'FORBIDDEN', { code: 'FORBIDDEN' }]);
  });

  it('puts the caller\'s code in place of UNKNOWN only', () => {
    expect(withFallbackErrorCode(UNKNOWN_API_ERROR, 'PROJECT_LOAD_FAILED')).toEqual({ code: 'PROJECT_LOAD_FAILED' });
    const notFound = { code: 'PROJECT_NOT_FOUND', params: { max: 1 } };
    expect(withFallbackErrorCode(notFound, 'PROJECT_LOAD_FAILED')).toBe(notFound);
  });

  it('turns any caught failure into an info', () => {
    expect(apiErrorInfoOf(new ApiRequestError({ code: 'FORBIDDEN' }))).toEqual({ code: 'FORBIDDEN' });
    expect(apiErrorInfoOf(new TypeError('Failed to fetch'))).toEqual(UNKNOWN_API_ERROR);
    expect(apiErrorInfoOf('x', { code: 'MEMBER_CHANGE_FAILED' })).toEqual({ code: 'MEMBER_CHANGE_FAILED' });
  });
});

describe('correlation ids', () => {
  it('tags each request with its own id and remembers the last one', () => {
    const first = withCorrelationId({ Accept: 'application/json' });
    const second = withCorrelationId();
    const firstId = first.get('x-correlation-id');
    expect(firstId).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
    expect(first.get('accept')).toBe('application/json');
    expect(second.get('x-correlation-id')).not.toBe(firstId);
    expect(lastCorrelationId()).toBe(second.get('x-correlation-id'));
  });

  it('keeps an id the caller passes, and remembers it', () => {
    const headers = withCorrelationId([['X-Correlation-Id', 'given-1']]);
    expect(headers.get('x-correlation-id')).toBe('given-1');
    expect(lastCorrelationId()).toBe('given-1');
  });

  it('makes a time-based id where the platform has no random UUID', () => {
    vi.stubGlobal('crypto', {});
    vi.spyOn(Date, 'now').mockReturnValue(1_700_000_000_000);
    vi.spyOn(Math, 'random').mockReturnValue(0.5);
    // 0.5 is "0.i" in base 36: the random part is padded to eight characters.
    expect(newCorrelationId()).toBe(`corr-${(1_700_000_000_000).toString(36)}-i0000000`);
  });
});
