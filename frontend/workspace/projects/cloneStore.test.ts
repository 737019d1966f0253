import { afterEach, describe, expect, it, vi } from 'vitest';
import { json } from '../../testing/fakeWorkspaceServer';
import { getToasts, setUpPageWorld, signIn } from '../../testing/pageWorld';
import { onWindowEvent, PROJECTS_CHANGED_EVENT } from '../../platform/events';
import { cloneProject, CloneUncapturableError } from './cloneClient';
import { cloneProgressStage, initialCloneStatus, parseCloneStatus, type CloneStatus } from './cloneStatus';
import {
  cloneKeyFor,
  cloneStateOf,
  forgetCloneKey,
  isFollowingCloneInvalidations,
  refreshCloneStatus,
  rememberCloneName,
  retryClone,
  setProjectCloneState,
} from './cloneStore';

const world = setUpPageWorld();

const VALID = {
  phase: 'filling',
  stage: 'data',
  automations: { done: 2, total: 2 },
  apps: { done: 1, total: 1 },
  datasets: { done: 0, total: 0 },
  inputs: [{ automationId: 'a1', nodeId: 'n1', name: 'Ledger', done: 1, total: 4 }],
  issues: [],
  editable: false,
  error: null,
};

const status = (changes: Partial<CloneStatus>): CloneStatus => ({ ...initialCloneStatus('materializing'), ...changes });
const issue = { automationId: 'a1', automationName: 'Close', inputName: 'Ledger', message: 'missing', failedFiles: 3 };

function countProjectsChanged() {
  let count = 0;
  const stop = onWindowEvent(PROJECTS_CHANGED_EVENT, () => (count += 1));
  return { count: () => count, stop };
}

afterEach(() => {
  vi.restoreAllMocks();
});

describe('parseCloneStatus', () => {
  it.each([
    ['a full status', VALID, true],
    ['a null stage', { ...VALID, stage: null }, true],
    ['an error with a message', { ...VALID, phase: 'failed', error: { stage: 'data', message: 'x' } }, true],
    ['an unknown phase', { ...VALID, phase: 'paused' }, false],
    ['an unknown stage', { ...VALID, stage: 'copying' }, false],
    ['a count that is text', { ...VALID, apps: { done: '1', total: 1 } }, false],
    ['an input without numbers', { ...VALID, inputs: [{ name: 'x' }] }, false],
    ['issues that are not a list', { ...VALID, issues: {} }, false],
    ['no "editable"', { ...VALID, editable: undefined }, false],
    ['an error without a message', { ...VALID, error: { stage: 'data' } }, false],
    ['not an object', 'filling', false],
  ])('%s', (_name, value, accepted) => {
    vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    expect(parseCloneStatus(value) !== null).toBe(accepted);
  });

  it('notes the first malformed status only, without the answer', () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    parseCloneStatus({ ...VALID, phase: 'x'.repeat(100_000) });
    parseCloneStatus({ phase: 'y' });
    expect(warn.mock.calls).toEqual([['Ignoring a malformed clone status']]);
  });
});

describe('cloneProgressStage', () => {
  const inputs = (...counts: [number, number][]) => counts.map(([done, total]) => ({ automationId: '', nodeId: '', name: '', done, total }));
  it.each([
    ['no stage', status({}), null],
    ['automations', status({ stage: 'automations', automations: { done: 1, total: 4 } }), { step: 'automations', done: 1, total: 4 }],
    ['data loading', status({ stage: 'data', inputs: inputs([2, 5], [2, 2]) }), { step: 'data', done: 4, total: 7 }],
    ['datasets 1/3', status({ stage: 'data', inputs: inputs([5, 5], [2, 2]), datasets: { done: 1, total: 3 } }), { step: 'datasets', done: 1, total: 3 }],
    ['data 7/7 without datasets', status({ stage: 'data', inputs: inputs([5, 5], [2, 2]) }), { step: 'data', done: 7, total: 7 }],
  ])('%s', (_name, given, expected) => {
    expect(cloneProgressStage(given)).toEqual(expected);
  });
});

describe('setProjectCloneState', () => {
  it.each([
    ['"complete" without issues removes the entry', status({ phase: 'complete' }), false, 0],
    ['"complete" with issues keeps it', status({ phase: 'complete', issues: [issue] }), true, 0],
    ['"failed" keeps it', status({ phase: 'failed' }), true, 1],
    ['null removes it', null, false, 0],
  ])('%s', async (_name, next, kept, toasts) => {
    setProjectCloneState('p1', status({ phase: 'filling' }));
    setProjectCloneState('p1', next);
    expect(cloneStateOf('p1') !== null).toBe(kept);
    // The failure toast's code loads apart: wait for it here, or it lands in a later case.
    await vi.waitFor(() => expect(getToasts()).toHaveLength(toasts), { timeout: 30_000 });
  });

  it('announces a phase change, not a first entry nor a repeat of the same phase', () => {
    const changes = countProjectsChanged();
    setProjectCloneState('p1', status({ phase: 'materializing' }));
    expect(changes.count()).toBe(0);
    setProjectCloneState('p1', status({ phase: 'materializing', stage: 'apps' }));
    expect(changes.count()).toBe(0);
    setProjectCloneState('p1', status({ phase: 'filling' }));
    expect(changes.count()).toBe(1);
    setProjectCloneState('p1', null);
    expect(changes.count()).toBe(2);
    changes.stop();
  });

  it('toasts once when a clone enters "failed", with "Retry" unless the error forbids it', async () => {
    rememberCloneName('p1', 'Close (copy)');
    setProjectCloneState('p1', status({ phase: 'filling' }));
    setProjectCloneState('p1', status({ phase: 'failed', error: { stage: 'data', message: 'Source gone', retryable: true } }));
    setProjectCloneState('p1', status({ phase: 'failed', error: { stage: 'data', message: 'Source gone', retryable: true } }));
    // The toast's code loads at the first failure.
    await vi.waitFor(() => expect(getToasts()).toHaveLength(1), { timeout: 30_000 });
    expect(getToasts().map((toast) => [toast.title, toast.description, toast.action?.label])).toEqual([['Could not clone «Close (copy)»', 'Source gone', 'Retry']]);

    setProjectCloneState('p2', status({ phase: 'filling' }));
    setProjectCloneState('p2', status({ phase: 'failed', error: { stage: 'data', message: 'Too big', retryable: false } }));
    await vi.waitFor(() => expect(getToasts()).toHaveLength(2), { timeout: 30_000 });
    expect(getToasts().at(-1)).toMatchObject({ title: 'Could not clone «»', description: 'Too big', action: undefined });
  });

  it('follows the invalidation stream exactly while the store is not empty', () => {
    expect(isFollowingCloneInvalidations()).toBe(false);
    setProjectCloneState('p1', status({}));
    setProjectCloneState('p2', status({}));
    expect(isFollowingCloneInvalidations()).toBe(true);
    setProjectCloneState('p1', null);
    expect(isFollowingCloneInvalidations()).toBe(true);
    setProjectCloneState('p2', status({ phase: 'complete' }));
    expect(isFollowingCloneInvalidations()).toBe(false);
  });
});

describe('fetching statuses', () => {
  it('keeps the entry, logging once, when the answer is malformed; only a 404 removes it', async () => {
    signIn(world, { organizations: [{ name: 'Acme' }], active: 0 });
    world.server.projects.add({ id: 'p1', organizationId: 'org-1' });
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    setProjectCloneState('p1', status({ phase: 'filling' }));
    world.server.refuseNext('GET', '/projects/:projectId/clone-status', () => json({ ...VALID, editable: 'no' }));
    await refreshCloneStatus('p1');
    expect(cloneStateOf('p1')?.phase).toBe('filling');
    expect(warn).toHaveBeenCalledTimes(1);

    world.server.refuseNext('GET', '/projects/:projectId/clone-status', () => json({}, { status: 500 }));
    await refreshCloneStatus('p1');
    expect(cloneStateOf('p1')?.phase).toBe('filling');

    await refreshCloneStatus('p1');
    expect(cloneStateOf('p1')).toBeNull();
  });

  it('a malformed retry answer fails the retry and keeps the failed clone', async () => {
    signIn(world, { organizations: [{ name: 'Acme' }], active: 0 });
    world.server.projects.add({ id: 'p1', organizationId: 'org-1' });
    vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    setProjectCloneState('p1', status({ phase: 'failed' }));
    world.server.refuseNext('POST', '/projects/:projectId/clone/retry', () => json({ phase: 'materializing' }));
    await expect(retryClone('p1')).rejects.toThrow();
    expect(cloneStateOf('p1')?.phase).toBe('failed');
  });
});

describe('starting a clone', () => {
  it('keeps the source key after a failure and forgets it after a success', () => {
    const key = cloneKeyFor('src');
    expect(cloneKeyFor('src')).toBe(key);
    forgetCloneKey('src');
    expect(cloneKeyFor('src')).not.toBe(key);
  });

  it.each([
    ['the uncapturable code, whatever the status', () => json({ code: 'PROJECT_CLONE_UNCAPTURABLE', message: 'Too large to copy' }, { status: 422 }), CloneUncapturableError, 'Too large to copy'],
    ['a refusal with a message', () => json({ code: 'X', message: 'No rights' }, { status: 403 }), Error, 'No rights'],
    ['an answer without a project', () => json({ name: 'x' }), Error, 'The project could not be cloned.'],
  ])('%s', async (_name, answer, kind, message) => {
    signIn(world, { organizations: [{ name: 'Acme' }], active: 0 });
    world.server.projects.add({ id: 'p1', organizationId: 'org-1' });
    world.server.refuseNext('POST', '/projects/:projectId/clone', answer);
    const failure = await cloneProject('p1', 'k1').catch((error: unknown) => error);
    expect(failure).toBeInstanceOf(kind);
    expect((failure as Error).message).toBe(message);
  });

  it('takes an unknown answered phase as "materializing", and one key gives one clone', async () => {
    signIn(world, { organizations: [{ name: 'Acme' }], active: 0 });
    world.server.projects.add({ id: 'p1', name: 'Close', organizationId: 'org-1' });
    world.server.refuseNext('POST', '/projects/:projectId/clone', () => json({ projectId: 'c1', name: 'Close (copy)', phase: 'queued' }));
    expect(await cloneProject('p1', 'k1')).toEqual({ projectId: 'c1', name: 'Close (copy)', phase: 'materializing' });
    const first = await cloneProject('p1', 'k2');
    const again = await cloneProject('p1', 'k2');
    expect(again.projectId).toBe(first.projectId);
    expect(world.server.requests.filter((request) => request.path === '/projects/p1/clone').map((request) => JSON.parse(request.body) as unknown)).toEqual([
      { cloneKey: 'k1' },
      { cloneKey: 'k2' },
      { cloneKey: 'k2' },
    ]);
  });
});
