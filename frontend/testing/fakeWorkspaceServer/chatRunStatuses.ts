// The fake server's run statuses of chats, derived from its agent runs: the newest run of each chat
// is "working" while it works; once settled it is an unseen result until the chat's page marks it
// seen, and a settled run that tests mark as waiting for a decision stays listed after that. It
// also answers the scheduled work that needs attention, and announces "chat-runs" on the
// organization's invalidation stream whenever a run starts or ends.
import { isWorking, type FakeAgentRun, type FakeAgentRuns } from './agentRuns';
import { apiError, json, type FakeServer, type FakeServerArea } from './fakeServerKit';
import type { WorkspaceEventHub } from './workspaceEvents';

export class FakeChatRunStatuses implements FakeServerArea {
  /** The chats' titles as the statuses carry them. */
  readonly titles = new Map<string, string>();
  /** Settled runs whose agent waits for the user's decision. */
  readonly awaitingDecision = new Set<string>();
  /** Runs whose result the user has seen. */
  readonly seen = new Set<string>();
  /** The answer of "agent-schedules/attention". */
  attentionItems: unknown[] = [];
  private runs: FakeAgentRuns | null = null;

  install(server: FakeServer & { readonly agentRuns: FakeAgentRuns; readonly workspaceEvents: WorkspaceEventHub }): void {
    this.runs = server.agentRuns;
    server.agentRuns.runChangeListeners.add(() => server.workspaceEvents.announce('chat-runs'));
    server.route('GET', '/agent-runs/chat-statuses', ({ session }) => {
      if (!session) return apiError(401, 'UNAUTHORIZED', 'Sign in first');
      return json({ items: this.items() });
    });
    server.route('PUT', '/chats/:chatId/agent-runs/:runId/seen', ({ session, params }) => {
      if (!session) return apiError(401, 'UNAUTHORIZED', 'Sign in first');
      const run = server.agentRuns.runs.get(params.runId ?? '');
      if (!run || run.chatId !== params.chatId) return apiError(404, 'NOT_FOUND', 'Run not found');
      if (isWorking(run)) return apiError(409, 'RUN_NOT_SETTLED', 'The run has not ended');
      this.seen.add(run.runId);
      server.workspaceEvents.announce('chat-runs');
      return new Response(null, { status: 204 });
    });
    server.route('GET', '/agent-schedules/attention', ({ session }) => {
      if (!session) return apiError(401, 'UNAUTHORIZED', 'Sign in first');
      return json(this.attentionItems);
    });
  }

  /** The statuses as the server lists them, one per chat with a current run. */
  items(): Record<string, unknown>[] {
    const newest = new Map<string, FakeAgentRun>();
    for (const run of this.runs?.runs.values() ?? []) newest.set(run.chatId, run);
    const items: Record<string, unknown>[] = [];
    for (const run of newest.values()) {
      const title = this.titles.get(run.chatId) ?? null;
      const base = { chatId: run.chatId, runId: run.runId, title, status: run.status };
      if (isWorking(run)) {
        items.push({ ...base, indicator: 'working' });
        continue;
      }
      const awaitingDecision = this.awaitingDecision.has(run.runId);
      if (!this.seen.has(run.runId)) items.push({ ...base, indicator: 'unseen_result', awaitingDecision });
      else if (awaitingDecision) items.push({ ...base, indicator: 'awaiting_decision', awaitingDecision });
    }
    return items;
  }
}
