import { describe, expect, it, vi } from 'vitest';
import { setUpFakeServerNetwork, TEST_ORIGIN as ORIGIN } from '../../testing/fakeServerNetwork';
import { serializeAgentRunRequest } from '../runs/agentRunTypes';
import { addPendingJournalEntry, findJournalEntry, parkJournalEntry, pendingJournalEntries } from '../runs/sendJournal';
import { recoverJournal } from './journalRecovery';

const CHAT = 'chat-1';
const fakeServer = setUpFakeServerNetwork();

/** How far the attempt under a key got before the view attached again. */
type Fate = 'lost' | 'parked' | 'running' | 'parked-running' | 'completed';

async function journal(key: string, fate: Fate): Promise<void> {
  const body = serializeAgentRunRequest({ content: `Message ${key}` });
  addPendingJournalEntry(CHAT, key, body);
  if (fate === 'parked' || fate === 'parked-running') parkJournalEntry(CHAT, key, 'The agent run was not accepted');
  if (fate === 'lost' || fate === 'parked') return;
  // The server took the attempt after all, as if an earlier start had reached it.
  const taken = await fakeServer().handle(
    new Request(`${ORIGIN}/api/chats/${CHAT}/agent-runs`, { method: 'POST', headers: { 'Idempotency-Key': key, 'Content-Type': 'application/json' }, body }),
  );
  expect(taken?.status).toBe(202);
  if (fate === 'completed') fakeServer().agentRuns.emit(((await taken?.json()) as { runId: string }).runId, 'run-completed');
}

describe('the send journal when the view attaches', () => {
  it.each<{ name: string; fates: Fate[]; next: string; runOrEntry?: string; loaded?: string[]; pending: string[] }>([
    { name: 'an attempt lost before any start ended is sent again', fates: ['lost'], next: 'resend', runOrEntry: 'k1', pending: ['k1'] },
    { name: 'an attempt the server runs is followed', fates: ['running'], next: 'follow', runOrEntry: 'run-1', pending: ['k1'] },
    { name: 'a parked attempt the server runs after all is followed', fates: ['parked-running'], next: 'follow', runOrEntry: 'run-1', pending: ['k1'] },
    {
      name: 'a parked attempt waits for the Retry, and the next lost one is sent again',
      fates: ['parked', 'lost'],
      next: 'resend',
      runOrEntry: 'k2',
      pending: ['k1', 'k2'],
    },
    { name: 'a completed attempt has its result loaded and is settled', fates: ['completed'], next: 'ask-active', loaded: ['run-1'], pending: [] },
    { name: 'nothing pending: the chat is asked for its working run', fates: [], next: 'ask-active', pending: [] },
    {
      name: 'settled attempts before a running one are passed over',
      fates: ['completed', 'running'],
      next: 'follow',
      runOrEntry: 'run-2',
      loaded: ['run-1'],
      pending: ['k2'],
    },
  ])('$name', async ({ fates, next, runOrEntry, loaded = [], pending }) => {
    for (const [index, fate] of fates.entries()) await journal(`k${index + 1}`, fate);
    const loadCompleted = vi.fn<(runId: string) => Promise<void>>(() => Promise.resolve());
    const recovery = await recoverJournal(CHAT, { signal: new AbortController().signal, outdated: () => false, loadCompleted, queued: vi.fn() });
    expect(recovery.next).toBe(next);
    if (recovery.next === 'follow') expect(recovery.runId).toBe(runOrEntry);
    if (recovery.next === 'resend') expect(recovery.entry.key).toBe(runOrEntry);
    expect(loadCompleted.mock.calls.map(([runId]) => runId)).toEqual(loaded);
    expect(pendingJournalEntries(CHAT).map((entry) => entry.key)).toEqual(pending);
    if (recovery.next === 'follow') expect(findJournalEntry(CHAT, recovery.entry.key)?.parked).toBeFalsy();
  });

  it('settles an attempt the server queued as a message, and says whether the message is shown', async () => {
    fakeServer().agentRuns.createRun(CHAT);
    const body = serializeAgentRunRequest({ content: 'After this one' });
    addPendingJournalEntry(CHAT, 'k1', body);
    await fakeServer().handle(new Request(`${ORIGIN}/api/chats/${CHAT}/agent-runs`, { method: 'POST', headers: { 'Idempotency-Key': 'k1', 'Content-Type': 'application/json' }, body }));
    const queued = vi.fn();
    const recovery = await recoverJournal(CHAT, { signal: new AbortController().signal, outdated: () => false, loadCompleted: vi.fn(), queued });
    expect(recovery.next).toBe('ask-active');
    expect(queued).toHaveBeenCalledWith(true);
    expect(pendingJournalEntries(CHAT)).toEqual([]);
  });

  it('stops asking once the attach is overtaken', async () => {
    await journal('k1', 'running');
    const recovery = await recoverJournal(CHAT, { signal: new AbortController().signal, outdated: () => true, loadCompleted: vi.fn(), queued: vi.fn() });
    expect(recovery.next).toBe('outdated');
    expect(pendingJournalEntries(CHAT).map((entry) => entry.key)).toEqual(['k1']);
  });
});
