import { describe, expect, it } from 'vitest';
import { setUpPageWorld, signIn } from '../../testing/pageWorld';
import { connectionsApi } from './connectionsApi';

const world = setUpPageWorld();

describe('connectionsApi.list', () => {
  it("reads the active organization's connections, keeping the fields the client uses", async () => {
    const { organizations } = signIn(world, { organizations: [{ name: 'Acme' }, { name: 'Other' }], active: 0 });
    world.server.connections.add(organizations[0]?.id ?? '', { id: 'c-1', name: 'bank_sftp', connector: 'sftp', authenticationId: 'password', status: 'ok' });
    world.server.connections.add(organizations[1]?.id ?? '', { id: 'c-2', name: 'other', connector: 's3', authenticationId: 'keys', status: 'ok' });
    await expect(connectionsApi.list()).resolves.toEqual([{ id: 'c-1', name: 'bank_sftp', connector: 'sftp', authenticationId: 'password', status: 'ok' }]);
  });

  it('fails when the server refuses', async () => {
    signIn(world, { organizations: [{ name: 'Acme' }], active: 0 });
    world.server.connections.failing = true;
    await expect(connectionsApi.list()).rejects.toThrow();
  });
});
