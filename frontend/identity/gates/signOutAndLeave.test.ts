import { describe, expect, it, vi } from 'vitest';
import { setUpPageWorld, signIn } from '../../testing/pageWorld';
import { signOutAndLeave } from './signOutAndLeave';

const forgetDesktopSession = vi.hoisted(() => vi.fn(() => Promise.resolve()));
vi.mock('../../platform/session', async (importOriginal) => ({ ...(await importOriginal<typeof import('../../platform/session')>()), forgetDesktopSession }));

const world = setUpPageWorld();

describe('signing out and leaving', () => {
  it.each([
    ['the server confirmed it', null, false],
    ['the server refused it', () => new Response('{"message":"down"}', { status: 500 }), true],
    ['the request failed', () => Response.error(), true],
  ])('opens the sign-in page when %s, dropping a stored token unless confirmed', async (_name, refusal, forgets) => {
    forgetDesktopSession.mockClear();
    signIn(world, { organizations: [{ name: 'Acme' }], active: 0 });
    if (refusal) world.server.refuseNext('POST', '/auth/sign-out', refusal);
    await signOutAndLeave();
    expect(world.pageLoads).toEqual([{ kind: 'assign', address: '/login' }]);
    expect(forgetDesktopSession).toHaveBeenCalledTimes(forgets ? 1 : 0);
  });

  it('opens the sign-in page even when the shell cannot store the change', async () => {
    signIn(world, { organizations: [{ name: 'Acme' }], active: 0 });
    world.server.refuseNext('POST', '/auth/sign-out', () => Response.error());
    forgetDesktopSession.mockRejectedValueOnce(new Error('keyring locked'));
    await signOutAndLeave();
    expect(world.pageLoads).toEqual([{ kind: 'assign', address: '/login' }]);
  });
});
