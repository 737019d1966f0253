// What the chat's send journal says when the view attaches: each pending attempt is asked after in
// stored order until one names a run to follow or turns out never to have reached the server.
import { recoverAgentRun } from '../runs/agentRunApi';
import { isParkedEntry, pendingJournalEntries, settleJournalEntry, unparkJournalEntry, type SendJournalEntry } from '../runs/sendJournal';

export type JournalRecovery =
  /** The server took the attempt and runs it: follow the run, and settle the entry at its end. */
  | { next: 'follow'; runId: string; entry: SendJournalEntry }
  /** No start of the attempt ended (a reload right after sending): send it again under its key. */
  | { next: 'resend'; entry: SendJournalEntry }
  /** Nothing in the journal to follow: ask the server for the chat's working run. */
  | { next: 'ask-active' }
  /** The attach was overtaken while asking. */
  | { next: 'outdated' };

export interface JournalRecoverySteps {
  signal: AbortSignal;
  outdated(): boolean;
  /** Loads a completed run's result before its entry is settled. */
  loadCompleted(runId: string): Promise<void>;
  /** The server queued the attempt as a message; visible false: it waits for a stop to finish. */
  queued(visible: boolean): void;
}

export async function recoverJournal(chatId: string, steps: JournalRecoverySteps): Promise<JournalRecovery> {
  for (const entry of pendingJournalEntries(chatId)) {
    const outcome = await recoverAgentRun(chatId, entry.key, entry.body, steps.signal);
    if (steps.outdated()) return { next: 'outdated' };
    if (outcome === null) {
      // A start of it ended in a failure the user saw: it waits for the user's Retry.
      if (isParkedEntry(entry)) continue;
      return { next: 'resend', entry };
    }
    if ('disposition' in outcome) {
      settleJournalEntry(chatId, entry.key);
      steps.queued(outcome.visible !== false);
      continue;
    }
    if (outcome.status === 'completed') {
      await steps.loadCompleted(outcome.runId);
      if (steps.outdated()) return { next: 'outdated' };
      settleJournalEntry(chatId, entry.key);
      continue;
    }
    // The server took it after all: it is no longer a message that was not sent.
    unparkJournalEntry(chatId, entry.key);
    return { next: 'follow', runId: outcome.runId, entry };
  }
  return { next: 'ask-active' };
}
