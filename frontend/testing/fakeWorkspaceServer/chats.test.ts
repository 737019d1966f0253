// @vitest-environment node
import { beforeEach, describe, expect, it } from 'vitest';
import { FakeWorkspaceServer } from './FakeWorkspaceServer';

let server: FakeWorkspaceServer;
let ada: string;
let grace: string;

async function call(token: string, method: string, path: string, body?: unknown) {
  const answer = await server.handle(
    new Request(`http://fake.test/api${path}`, {
      method,
      headers: { Authorization: `Bearer ${token}`, 'Content-Type': 'application/json' },
      ...(body === undefined ? {} : { body: JSON.stringify(body) }),
    }),
  );
  if (!answer) throw new Error(`no answer for ${path}`);
  const text = await answer.text();
  return { status: answer.status, body: text === '' ? null : (JSON.parse(text) as unknown) };
}

beforeEach(() => {
  server = new FakeWorkspaceServer();
  const acme = server.addOrganization({ id: 'acme' });
  server.addOrganization({ id: 'beta' });
  server.projects.add({ id: 'close', name: 'Month-end close', organizationId: acme.id });
  server.projects.add({ id: 'foreign', organizationId: 'beta' });
  ada = server.startSession(server.addUser({ id: 'ada' }).id, 'acme');
  grace = server.startSession(server.addUser({ id: 'grace' }).id, 'acme');
});

describe('the fake server’s chats', () => {
  it('lists only the chats of the active organization that the member may see, most recent activity first', async () => {
    const shared = server.chats.add({ organizationId: 'acme', title: 'Shared' });
    server.chats.add({ organizationId: 'acme', userId: 'grace', title: 'Grace only' });
    server.chats.add({ organizationId: 'beta', title: 'Other organization' });
    const adas = server.chats.add({ organizationId: 'acme', userId: 'ada', title: 'Ada only', projectId: 'close' });
    server.chats.appendMessage(shared.id, { role: 'assistant', content: 'Latest' });

    const listed = await call(ada, 'GET', '/chats');
    expect(listed.body).toEqual([
      expect.objectContaining({ id: shared.id, title: 'Shared', projectId: null, projectName: null }),
      expect.objectContaining({ id: adas.id, title: 'Ada only', projectId: 'close', projectName: 'Month-end close' }),
    ]);
    expect((await call(grace, 'GET', `/chats/${adas.id}`)).status).toBe(404);
  });

  it('titles a chat from its first user message and serves its messages, in a project only under that project', async () => {
    const created = await call(ada, 'POST', '/projects/close/chats', { modelId: 'model-a', autonomyLevel: 'bounded', autonomyBudget: 0 });
    expect(created).toMatchObject({ status: 201, body: { projectId: 'close', modelId: 'model-a', title: null } });
    const chatId = (created.body as { id: string }).id;
    server.chats.appendMessage(chatId, { role: 'user', content: `  ${'Reconcile the **March** statement '.repeat(4)}` });
    server.chats.appendMessage(chatId, { role: 'assistant', content: 'Done.' });
    // Its plain text, cut to 80 characters without a blank at the end.
    expect((await call(ada, 'GET', `/chats/${chatId}`)).body).toMatchObject({ title: 'Reconcile the March statement '.repeat(4).slice(0, 80).trimEnd() });
    expect((await call(ada, 'GET', `/projects/close/chats/${chatId}/messages`)).body).toMatchObject([
      { role: 'user', id: expect.any(String) as unknown },
      { role: 'assistant', content: 'Done.' },
    ]);
    expect((await call(ada, 'GET', `/projects/foreign/chats/${chatId}/messages`)).status).toBe(404);
    expect((await call(ada, 'POST', '/projects/foreign/chats', {})).status).toBe(404);
  });

  it('titles a chat without the first message\'s table and attachment markers', async () => {
    const chat = server.chats.add({ organizationId: 'acme' });
    server.chats.appendMessage(chat.id, {
      role: 'user',
      content: 'Compare these balances:\n| Account | Ledger |\n|---|---|\n| Cash | 100 |\n\n[File adjunto: march.csv; 45 bytes; text/csv]',
    });
    expect((await call(ada, 'GET', `/chats/${chat.id}`)).body).toMatchObject({ title: 'Compare these balances:' });
  });

  it('answers pinned chats most recently pinned first', async () => {
    const first = server.chats.add({ organizationId: 'acme', title: 'First' });
    const second = server.chats.add({ organizationId: 'acme', title: 'Second' });
    expect((await call(ada, 'PUT', `/chats/${second.id}/pin`)).status).toBe(204);
    await call(ada, 'PUT', `/chats/${first.id}/pin`);
    await call(ada, 'PUT', `/chats/${second.id}/pin`);
    expect(((await call(ada, 'GET', '/chats/pinned')).body as { title: string }[]).map((chat) => chat.title)).toEqual(['First', 'Second']);
    await call(ada, 'DELETE', `/chats/${first.id}/pin`);
    expect(((await call(ada, 'GET', '/chats/pinned')).body as { title: string }[]).map((chat) => chat.title)).toEqual(['Second']);
  });

  it('moves chats only into the organization’s projects and refuses sessions without an organization', async () => {
    const chat = server.chats.add({ organizationId: 'acme' });
    expect((await call(ada, 'PUT', `/chats/${chat.id}/project`, { projectId: 'foreign' })).status).toBe(404);
    expect(chat.projectId).toBeNull();
    const nowhere = server.startSession('ada', null);
    expect((await call(nowhere, 'GET', '/chats')).status).toBe(403);
  });

  it('holds a request until the test lets it go', async () => {
    server.chats.add({ organizationId: 'acme', title: 'Held' });
    const hold = server.holdNext('GET', '/chats');
    const answer = call(ada, 'GET', '/chats');
    await hold.arrived;
    server.chats.add({ organizationId: 'acme', title: 'Added meanwhile' });
    hold.release();
    expect(((await answer).body as unknown[]).length).toBe(2);
  });
});
