// @vitest-environment node
import { beforeEach, describe, expect, it } from 'vitest';
import { FakeWorkspaceServer } from './FakeWorkspaceServer';

let server: FakeWorkspaceServer;
let ada: string;

async function call(method: string, path: string, body?: unknown, headers: Record<string, string> = {}) {
  const answer = await server.handle(
    new Request(`http://fake.test/api${path}`, {
      method,
      headers: { Authorization: `Bearer ${ada}`, 'Content-Type': 'application/json', ...headers },
      ...(body === undefined ? {} : { body: JSON.stringify(body) }),
    }),
  );
  if (!answer) throw new Error(`no answer for ${path}`);
  const text = await answer.text();
  return { status: answer.status, body: text === '' ? null : (JSON.parse(text) as unknown) };
}

beforeEach(() => {
  server = new FakeWorkspaceServer();
  server.addOrganization({ id: 'acme' });
  ada = server.startSession(server.addUser({ id: 'ada' }).id, 'acme');
});

describe('the fake server’s agent task', () => {
  it('answers the task, records each command with its key and sets a waiting task running', async () => {
    const chat = server.chats.add({ organizationId: 'acme', title: 'Close' });
    server.agent.tasks.set(chat.id, { id: 't1', status: 'waiting_user', currentStep: { id: 's1' }, actions: [], stateVersion: 1 });
    expect((await call('GET', `/chats/${chat.id}/agent-task`)).body).toMatchObject({ id: 't1', status: 'waiting_user' });

    const command = { command: 'provide_input', payload: { response: 'March' } };
    const answered = await call('POST', `/chats/${chat.id}/agent-tasks/t1/commands`, command, { 'Idempotency-Key': 'key-1' });
    expect(answered).toMatchObject({ status: 200, body: { id: 't1', status: 'running', currentStep: null } });
    expect(server.agent.taskCommands).toEqual([{ chatId: chat.id, taskId: 't1', idempotencyKey: 'key-1', body: command }]);

    server.agent.failTaskCommands = true;
    expect((await call('POST', `/chats/${chat.id}/agent-tasks/t1/commands`, command)).status).toBe(500);
    expect((await call('POST', `/chats/${chat.id}/agent-tasks/other/commands`, command)).status).toBe(404);
  });
});
