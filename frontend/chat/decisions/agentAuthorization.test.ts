import { act, renderHook } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import {
  authorizationDecisionBody,
  batchFileKey,
  filesAwaitingApproval,
  isAuthorizationExpired,
  readAgentAuthorization,
  reconcileDecisionConflict,
  type AgentAuthorization,
} from './agentAuthorization';
import { decideAuthorization } from './decideAuthorization';
import { DISMISSED_APPROVALS_KEY, readDismissedApprovals, useDismissedApprovals } from './useDismissedApprovals';

const NOW = Date.parse('2026-03-01T12:00:00Z');

const pending: AgentAuthorization = {
  id: 'auth-1',
  status: 'pending',
  actionName: 'load_files',
  summary: 'Load the three files?',
  risk: 'moderate',
  reversible: false,
  consequence: 'This action can change project data and may trigger downstream effects.',
  createdAt: '2026-03-01T11:00:00Z',
  expiresAt: '2026-03-01T13:00:00Z',
};

describe('readAgentAuthorization', () => {
  it('reads a full record with its batch files, dropping files without an upload id', () => {
    const read = readAgentAuthorization({
      ...pending,
      decisionReason: 'superseded',
      batchFiles: [{ uploadId: 'u1', automationId: 'a1', nodeId: 'n1', event: 'e', filename: 'x.csv', alreadyProcessed: true }, { filename: 'nameless' }, 'junk'],
    });
    expect(read?.decisionReason).toBe('superseded');
    expect(read?.batchFiles).toEqual([{ uploadId: 'u1', automationId: 'a1', nodeId: 'n1', event: 'e', filename: 'x.csv', alreadyProcessed: true }]);
  });

  it.each([
    ['an empty body', null],
    ['a text', 'pending'],
    ['no id', { ...pending, id: '' }],
    ['an unknown status', { ...pending, status: 'paused' }],
    ['no deadline', { ...pending, expiresAt: undefined }],
    ['a numeric action', { ...pending, actionName: 3 }],
  ])('reads %s as none', (_name, value) => {
    expect(readAgentAuthorization(value)).toBeNull();
  });
});

describe('isAuthorizationExpired', () => {
  it.each([
    ['pending before its deadline', { status: 'pending', expiresAt: '2026-03-01T12:00:01Z' }, false],
    ['pending at its deadline', { status: 'pending', expiresAt: '2026-03-01T12:00:00Z' }, true],
    ['pending past its deadline', { status: 'pending', expiresAt: '2026-03-01T11:59:59Z' }, true],
    ['pending with a deadline that does not parse', { status: 'pending', expiresAt: 'soon' }, false],
    ['expired by the server before its deadline', { status: 'expired', expiresAt: '2026-03-02T00:00:00Z' }, true],
    ['approved past its deadline', { status: 'approved', expiresAt: '2026-03-01T00:00:00Z' }, false],
  ] as const)('%s: %s', (_name, value, expired) => {
    expect(isAuthorizationExpired(value, NOW)).toBe(expired);
  });
});

describe('reconcileDecisionConflict', () => {
  const reread = (status: AgentAuthorization['status']) => ({ ...pending, status });
  it.each([
    [409, 'AUTHORIZATION_NOT_PENDING', reread('consumed'), { kind: 'reconciled', conflict: 'consumed' }],
    [409, 'AUTHORIZATION_NOT_PENDING', reread('rejected'), { kind: 'reconciled', conflict: 'rejected' }],
    [409, 'AUTHORIZATION_NOT_PENDING', reread('approved'), { kind: 'reconciled', conflict: 'approved' }],
    [409, 'AUTHORIZATION_NOT_PENDING', reread('expired'), { kind: 'reconciled', conflict: null }],
    [409, 'AUTHORIZATION_NOT_PENDING', reread('pending'), { kind: 'reconciled', conflict: null }],
    [409, 'AUTHORIZATION_NOT_PENDING', null, { kind: 'reconciled', conflict: null }],
    [409, 'OTHER', reread('consumed'), { kind: 'error' }],
    [409, null, reread('consumed'), { kind: 'error' }],
    [500, 'AUTHORIZATION_NOT_PENDING', reread('consumed'), { kind: 'error' }],
  ] as const)('%i %s over %o', (status, code, read, expected) => {
    expect(reconcileDecisionConflict({ status, code }, read)).toEqual(expected);
  });
});

describe('the decision body and the batch keys', () => {
  const files = [
    { uploadId: 'u1', automationId: 'a1', nodeId: 'n1', event: 'created' },
    { uploadId: 'u2' },
  ];
  it.each([
    ['an approval of every file', authorizationDecisionBody('approved'), { decision: 'approved' }],
    [
      'an approval that leaves files out',
      authorizationDecisionBody('approved', undefined, { files }),
      { decision: 'approved', files: [{ uploadId: 'u1', automationId: 'a1', nodeId: 'n1', event: 'created' }, { uploadId: 'u2', nodeId: '', event: '' }] },
    ],
    ['a rejection', authorizationDecisionBody('rejected', '  not now \n'), { decision: 'rejected', reason: 'not now' }],
  ])('%s', (_name, body, expected) => {
    expect(body).toEqual(expected);
  });

  it('keys a file by its four parts, absent ones empty', () => {
    expect(files.map(batchFileKey)).toEqual(['u1|a1|n1|created', 'u2|||']);
  });

  it('names the files awaiting approval only while pending', () => {
    const batch = { ...pending, batchFiles: [{ uploadId: 'u1' }, { uploadId: 'u2' }] };
    expect(filesAwaitingApproval(batch)).toEqual(['u1', 'u2']);
    expect(filesAwaitingApproval({ ...batch, status: 'approved' })).toBeUndefined();
    expect(filesAwaitingApproval(pending)).toBeUndefined();
    expect(filesAwaitingApproval(null)).toBeUndefined();
  });
});

function answer(status: number, body: unknown): Response {
  return new Response(body === undefined ? '' : JSON.stringify(body), { status });
}

describe('decideAuthorization', () => {
  const base = { chatId: 'c1', authorization: pending, decision: 'approved' as const, now: NOW };

  it('sends nothing for a request whose deadline passed', async () => {
    const request = vi.fn();
    const outcome = await decideAuthorization({ ...base, now: Date.parse(pending.expiresAt), request, reread: vi.fn() });
    expect(outcome).toEqual({ kind: 'expired' });
    expect(request).not.toHaveBeenCalled();
  });

  it('posts the decision and answers the updated request', async () => {
    const request = vi.fn(() => Promise.resolve(answer(200, { ...pending, status: 'approved' })));
    const outcome = await decideAuthorization({ ...base, selection: { files: [{ uploadId: 'u1' }] }, request, reread: vi.fn() });
    expect(outcome).toEqual({ kind: 'decided', authorization: { ...pending, status: 'approved' } });
    const [url, init] = request.mock.calls[0] as unknown as [string, RequestInit];
    expect(url).toMatch(/chats\/c1\/agent-authorizations\/auth-1\/decision$/);
    expect(init.method).toBe('POST');
    expect(JSON.parse(init.body as string)).toEqual({ decision: 'approved', files: [{ uploadId: 'u1', nodeId: '', event: '' }] });
  });

  it.each([
    ['a conflict after the action ran', answer(409, { code: 'AUTHORIZATION_NOT_PENDING' }), { ...pending, status: 'consumed' }, { kind: 'conflict', conflict: 'consumed' }],
    ['a conflict with an expired request', answer(409, { code: 'AUTHORIZATION_NOT_PENDING' }), { ...pending, status: 'expired' }, { kind: 'conflict', conflict: null }],
    ['a conflict with an unreadable body', answer(409, undefined), { ...pending, status: 'consumed' }, { kind: 'failed', message: null }],
    ['a server error', answer(500, { code: 'AUTHORIZATION_NOT_PENDING' }), pending, { kind: 'failed', message: null }],
  ] as const)('%s', async (_name, reply, reread, expected) => {
    const read = vi.fn(() => Promise.resolve(reread));
    const outcome = await decideAuthorization({ ...base, request: () => Promise.resolve(reply), reread: read });
    expect(outcome).toEqual(expected);
    expect(read).toHaveBeenCalledTimes(1);
  });

  it('shows the failed read again, and the standard text when no answer came', async () => {
    const refused = () => Promise.resolve(answer(503, {}));
    expect(await decideAuthorization({ ...base, request: refused, reread: () => Promise.reject(new Error('Could not refresh')) })).toEqual({ kind: 'failed', message: 'Could not refresh' });
    expect(await decideAuthorization({ ...base, request: () => Promise.reject(new TypeError('Failed to fetch')), reread: vi.fn() })).toEqual({ kind: 'failed', message: null });
  });
});

function memoryStorage(initial?: string) {
  const map = new Map<string, string>(initial === undefined ? [] : [[DISMISSED_APPROVALS_KEY, initial]]);
  return {
    getItem: (key: string) => map.get(key) ?? null,
    setItem: vi.fn((key: string, value: string) => void map.set(key, value)),
  };
}

describe('useDismissedApprovals', () => {
  it.each([
    ['no entry', undefined, []],
    ['broken JSON', '[oops', []],
    ['an object', '{"a":1}', []],
    ['mixed entries', '["a", 3, null, "b"]', ['a', 'b']],
  ])('reads %s', (_name, stored, expected) => {
    expect(readDismissedApprovals(memoryStorage(stored))).toEqual(expected);
  });

  it('moves a dismissed id to the end and forgets the oldest beyond 200', () => {
    const storage = memoryStorage(JSON.stringify(Array.from({ length: 200 }, (_, index) => `id-${String(index)}`)));
    const { result } = renderHook(() => useDismissedApprovals(storage));
    expect(result.current.isDismissed('id-0')).toBe(true);
    act(() => result.current.dismiss('id-0'));
    act(() => result.current.dismiss('new'));
    const stored = readDismissedApprovals(storage);
    expect(stored).toHaveLength(200);
    expect(stored.slice(-2)).toEqual(['id-0', 'new']);
    expect(result.current.isDismissed('id-1')).toBe(false);
    expect(result.current.isDismissed('id-0')).toBe(true);
  });

  it('keeps the dismissal in memory when storage refuses the write', () => {
    const storage = { getItem: () => null, setItem: () => { throw new Error('quota'); } };
    const { result } = renderHook(() => useDismissedApprovals(storage));
    act(() => result.current.dismiss('x'));
    expect(result.current.isDismissed('x')).toBe(true);
  });
});
