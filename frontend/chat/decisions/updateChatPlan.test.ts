import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setUpPageWorld, signIn } from '../../testing/pageWorld';
import { approvePlan, PLAN_UPDATE_TIMEOUT_MS } from './updateChatPlan';

const world = setUpPageWorld();
const PLAN = { id: 'plan-1', version: 3, contentHash: 'hash-3' };
const APPROVE = '/chats/chat-1/agent-runs/approve-plan/plan-1';

beforeEach(() => {
  signIn(world, { organizations: [{ name: 'Acme' }], active: 0 });
});

afterEach(() => {
  vi.useRealTimers();
});

describe('approvePlan', () => {
  it('posts the exact version and content hash and answers the updated plan', async () => {
    world.server.refuseNext('POST', APPROVE, () => Response.json({ id: 'plan-1', version: 3, status: 'approved', approvedVersion: 3 }));
    await expect(approvePlan('chat-1', PLAN)).resolves.toMatchObject({ id: 'plan-1', status: 'approved', approvedVersion: 3 });
    const [request] = world.server.requestsTo(APPROVE);
    expect(request?.method).toBe('POST');
    expect(JSON.parse(request?.body ?? '')).toEqual({ version: 3, contentHash: 'hash-3' });
  });

  it.each([
    ['the server’s message', () => Response.json({ message: 'The plan changed meanwhile' }, { status: 409 }), 'The plan changed meanwhile'],
    ['the fixed text without a message', () => Response.json({ code: 'X' }, { status: 500 }), 'Plan update failed'],
    ['an answer without a plan id', () => Response.json({ status: 'approved' }), 'Plan update returned no plan'],
    ['an empty answer', () => new Response(null, { status: 200 }), 'Plan update returned no plan'],
  ])('fails with %s', async (_name, answer, message) => {
    world.server.refuseNext('POST', APPROVE, answer);
    await expect(approvePlan('chat-1', PLAN)).rejects.toThrow(message);
  });

  it('gives up after 30 seconds', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    const hold = world.server.holdNext('POST', APPROVE);
    const approval = approvePlan('chat-1', PLAN);
    const settled = expect(approval).rejects.toThrow('Request timed out');
    await vi.advanceTimersByTimeAsync(PLAN_UPDATE_TIMEOUT_MS);
    await settled;
    hold.release();
  });
});
