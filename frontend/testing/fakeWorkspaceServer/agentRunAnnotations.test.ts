import { describe, expect, it } from 'vitest';
import { FakeWorkspaceServer } from './FakeWorkspaceServer';

const API = 'https://api.example/api';

async function start(server: FakeWorkspaceServer, key: string, body: unknown): Promise<number> {
  const answer = await server.handle(
    new Request(`${API}/chats/chat-1/agent-runs`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json', 'Idempotency-Key': key },
      body: JSON.stringify(body),
    }),
  );
  if (!answer) throw new Error('no route for the run start');
  return answer.status;
}

describe('the fake server’s run start', () => {
  it('records the annotations a start carries and the uploads of their screenshots, once per accepted start', async () => {
    const server = new FakeWorkspaceServer();
    server.agentRuns.queueWhenBusy = false;
    const annotations = {
      version: 1,
      items: [
        { id: 'a1', comment: 'Why?', capture: { status: 'captured', uploadId: 'up-7' } },
        { id: 'a2', comment: 'And this', capture: { status: 'omitted' } },
      ],
    };
    const body = { content: 'Why?', uploadIds: ['up-7'], annotations };
    expect(await start(server, 'k1', body)).toBe(202);
    // The same start again is answered from the first; it is not a second turn.
    await start(server, 'k1', body);
    expect(await start(server, 'k2', { content: 'Plain' })).toBe(202);
    expect(server.agentRuns.startAnnotations).toEqual([{ chatId: 'chat-1', annotations, screenshotUploadIds: ['up-7'] }]);
  });
});
