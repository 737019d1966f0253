// What the run controller shows its view, as a small store with the rules that tie its fields
// together: a newly followed run starts without the last run's "stopped with effects" note, the
// notice about sends queued behind a stop belongs to the run it was raised for, and the automations
// a run is building show only while that run is the view's working turn.

export interface AgentRunState {
  enviando: boolean;
  turnChatId: string | null;
  error: string | null;
  cancelledWithEffects: boolean;
  retryAfterSeconds: number | null;
  isReconnecting: boolean;
  isCancellationPending: boolean;
  sendsAfterStop: boolean;
  recoveredRunId: string | null;
  recoveryPending: boolean;
  buildingAutomationIds: readonly string[];
}

/** The view the state is shown in: its chat and project. */
export interface RunViewScope {
  activeChatId: string | null;
  projectId: string | null;
}

const NO_AUTOMATIONS: readonly string[] = Object.freeze([]);

interface Building {
  runId: string;
  projectId: string;
  automationIds: readonly string[];
}

export class RunViewState {
  private state: AgentRunState = {
    enviando: false,
    turnChatId: null,
    error: null,
    cancelledWithEffects: false,
    retryAfterSeconds: null,
    isReconnecting: false,
    isCancellationPending: false,
    sendsAfterStop: false,
    recoveredRunId: null,
    recoveryPending: false,
    buildingAutomationIds: NO_AUTOMATIONS,
  };
  private readonly listeners = new Set<() => void>();
  /** The run that was followed when the stop notice was raised. */
  private stopNoticeRunId: string | null = null;
  private building: Building | null = null;

  constructor(private readonly scope: () => RunViewScope) {}

  getSnapshot = (): AgentRunState => this.state;

  subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  /** Applies the changes; listeners hear of it only when a field changed. */
  set(changes: Partial<AgentRunState>): void {
    const next: AgentRunState = { ...this.state, ...changes };
    if (changes.recoveredRunId !== undefined && changes.recoveredRunId !== null && changes.recoveredRunId !== this.state.recoveredRunId) {
      next.cancelledWithEffects = changes.cancelledWithEffects ?? false;
    }
    if (next.sendsAfterStop && next.recoveredRunId !== this.stopNoticeRunId) next.sendsAfterStop = false;
    next.buildingAutomationIds = this.buildingList(next);
    const changed = (Object.keys(next) as (keyof AgentRunState)[]).some((key) => next[key] !== this.state[key]);
    if (!changed) return;
    this.state = next;
    for (const listener of [...this.listeners]) listener();
  }

  /** Sends wait behind a stop: the notice shows while the run followed now stays the followed one. */
  raiseStopNotice(): void {
    this.stopNoticeRunId = this.state.recoveredRunId;
    this.set({ sendsAfterStop: true });
  }

  /** The run changed an automation of the project: it is among those the run is building. */
  automationUpdated(runId: string, projectId: string, automationId: string): void {
    if (this.building?.runId !== runId) this.building = { runId, projectId, automationIds: [] };
    if (this.building.automationIds.includes(automationId)) return;
    this.building = { ...this.building, automationIds: [...this.building.automationIds, automationId] };
    this.set({});
  }

  private buildingList(state: AgentRunState): readonly string[] {
    const building = this.building;
    const scope = this.scope();
    const visible =
      building !== null &&
      state.enviando &&
      state.error === null &&
      state.turnChatId !== null &&
      state.turnChatId === scope.activeChatId &&
      building.runId === state.recoveredRunId &&
      building.projectId === scope.projectId;
    if (!visible) return NO_AUTOMATIONS;
    // The same list keeps its identity, so the view re-renders only for a new automation.
    return this.state.buildingAutomationIds.join('\n') === building.automationIds.join('\n') ? this.state.buildingAutomationIds : building.automationIds;
  }
}
