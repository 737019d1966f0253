import { describe, expect, it } from 'vitest';
import { FakeWorkspaceServer } from './FakeWorkspaceServer';

describe('the fake message queue', () => {
  it('queues a start while a run works and starts it once the run ends', async () => {
    const server = new FakeWorkspaceServer();
    const first = server.agentRuns.createRun('chat-1');
    const item = server.messageQueues.enqueue('chat-1', JSON.stringify({ content: 'Next, please' }));
    server.agentRuns.emit(first.runId, 'run-completed');
    await Promise.resolve();
    expect(item.status).toBe('consumed');
    const runs = [...server.agentRuns.runs.values()].filter((run) => run.chatId === 'chat-1');
    expect(runs.map((run) => run.status)).toEqual(['completed', 'running']);
  });

  it('waits while a decision holds the queue', async () => {
    const server = new FakeWorkspaceServer();
    const first = server.agentRuns.createRun('chat-1');
    const item = server.messageQueues.enqueue('chat-1', JSON.stringify({ content: 'Later' }));
    server.messageQueues.setBlocked('chat-1', 'hitl_pending');
    server.agentRuns.emit(first.runId, 'run-completed');
    await Promise.resolve();
    expect(item.status).toBe('queued');
  });
});
