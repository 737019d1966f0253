// The fake server's agent: every run a start creates stores the user's message, streams the turn
// ("turn-started", the reply word by word at the pace the test sets, tools, "turn-completed"),
// stores the reply with the turn's acceptance time and ends the run. Tests script failures (a code,
// a message, a retry-after), which store the partial reply as failed with the failure's message, and
// stops end the stream where it stands with the partial reply stored. It also answers each chat's agent context (plan, task, authorization, autonomy), takes
// the decisions on a chat's authorization, answers the chat's model and effort, the project's
// mention nodes, the model catalog and the context budget's previews, and announces the matching
// invalidations.
import type { FakeAgentRun, FakeAgentRuns } from './agentRuns';
import type { FakeChat, FakeChats } from './chats';
import { apiError, json, readBody, type FakeServer, type FakeServerArea, type RouteContext } from './fakeServerKit';
import type { WorkspaceEventHub } from './workspaceEvents';

export interface ScriptedTool {
  toolName: string;
  label: string;
  summary?: string;
  /** The list an "update_work_steps" call reports. */
  workSteps?: unknown;
}

/** One turn of the agent. */
export interface ScriptedTurn {
  /** The reply, streamed one word (with its following space) per step. */
  reply: string;
  /** The pause before each step, in milliseconds. */
  pauseMs: number;
  /** Tools that run before the reply. */
  tools?: ScriptedTool[];
  /**
   * The run fails after the reply streamed: the turn is stored as it stood, with its work trace
   * closed "failed" and the failure's message, and a retry of the run (`retryOfRunId`) replaces it.
   */
  failure?: { code?: string; message: string; retryAfterSeconds?: number };
  /** The plan the turn writes for the chat, announced with "plan-updated" after the reply. */
  plan?: Record<string, unknown>;
  /** A question set the stored reply ends with, after the "[AskUserQuestion]" marker. */
  question?: unknown;
  /** The authorization the turn asks for, announced with "approval-updated" after its tools. */
  authorization?: Record<string, unknown>;
  /** Context parts ("context-usage", "context-compaction-started" and the like) sent after the tools. */
  contextEvents?: Record<string, unknown>[];
}

/** An authorization decision as the fake server received it. */
export interface FakeAuthorizationDecision {
  chatId: string;
  authorizationId: string;
  body: unknown;
}

/** A task command as the fake server received it. */
export interface FakeTaskCommand {
  chatId: string;
  taskId: string;
  idempotencyKey: string | null;
  body: unknown;
}

export interface FakeModel {
  id: string;
  provider: string;
  label: string;
  audience?: string;
}

export interface FakeAutonomy {
  level: string;
  budget: number;
  used: number;
}

type Server = FakeServer & {
  readonly agentRuns: FakeAgentRuns;
  readonly chats: FakeChats;
  readonly workspaceEvents: WorkspaceEventHub;
};

const EFFORT_LEVELS = new Set(['low', 'medium', 'high', 'xhigh', 'max']);
/** The scripted agent acts on nothing outside the chat, so a stop never leaves an action running. */
const STOPPED_BEFORE_EFFECTS = 'Cancellation completed before any external effect boundary was crossed.';

function words(text: string): string[] {
  return text.match(/\S+\s*/g) ?? [];
}

export class FakeScriptedAgent implements FakeServerArea {
  /** The turn every run plays unless `nextTurns` holds one; null leaves runs to the test. */
  turn: ScriptedTurn | null = null;
  /** Turns for the next runs, one each, before `turn`. */
  readonly nextTurns: ScriptedTurn[] = [];
  /** The model catalog; null answers 500. */
  models: { defaultModelId: string; models: FakeModel[] } | null = {
    defaultModelId: 'model-standard',
    models: [
      { id: 'model-standard', provider: 'anthropic', label: 'Standard' },
      { id: 'model-fast', provider: 'gemini', label: 'Fast' },
      { id: 'model-preview', provider: 'fake', label: 'Preview', audience: 'staff' },
    ],
  };
  /** The context budget preview every measurement answers, unless `nextBudgetPreviews` holds one. */
  budgetPreview: Record<string, unknown> = {
    estimator: 'pending',
    state: 'normal',
    projectedPercentage: 0,
    projectedTokens: 0,
    windowTokens: 200_000,
    availableTokens: 200_000,
    breakdown: {},
  };
  /** Answers for the next measurements, one each: a preview, or a status to fail with. */
  readonly nextBudgetPreviews: (Record<string, unknown> | { status: number })[] = [];
  /** The bodies of every budget preview request, in order. */
  readonly budgetPreviewRequests: unknown[] = [];
  /** The agent context of each chat; absent records answer an empty body. */
  readonly plans = new Map<string, unknown>();
  readonly tasks = new Map<string, unknown>();
  readonly authorizations = new Map<string, unknown>();
  readonly autonomy = new Map<string, FakeAutonomy>();
  /** Every plan approval the server accepted, in order. */
  readonly planApprovals: { chatId: string; planId: string; version: number; contentHash: string }[] = [];
  /** The automation nodes a project's chats can mention. */
  readonly mentionNodes = new Map<string, { id: string; name: string }[]>();
  /** Every task command received, in order. */
  readonly taskCommands: FakeTaskCommand[] = [];
  /** Answers the next task commands with 500 while true. */
  failTaskCommands = false;
  /** Every authorization decision received, in order. */
  readonly authorizationDecisions: FakeAuthorizationDecision[] = [];
  /**
   * When set, the next decision finds the request already settled: the stored authorization takes
   * this status and the decision answers 409 "AUTHORIZATION_NOT_PENDING".
   */
  settleBeforeNextDecision: string | null = null;
  private server: Server | null = null;
  /** What a stop stores of each playing run: its partial reply. */
  private readonly stops = new Map<string, () => void>();
  /** The user's message each run stored, by run. */
  private readonly userMessages = new Map<string, string>();

  install(server: Server): void {
    this.server = server;
    server.agentRuns.runStartListeners.add((run, body) => this.play(run, body));
    // The partial reply is stored as the run ends, before any client can ask for the transcript.
    server.agentRuns.runChangeListeners.add((run) => {
      if (run.status !== 'cancelled') return;
      this.stops.get(run.runId)?.();
      this.stops.delete(run.runId);
    });
    server.route('GET', '/agent/models', ({ session }) => {
      if (!session) return apiError(401, 'UNAUTHORIZED', 'Sign in first');
      return this.models ? json(this.models) : apiError(500, 'INTERNAL', 'The model catalog is unavailable');
    });
    server.route('POST', '/agent-context/budget-preview', ({ session, body }) => {
      if (!session) return apiError(401, 'UNAUTHORIZED', 'Sign in first');
      this.budgetPreviewRequests.push(readBody(body));
      const answer = this.nextBudgetPreviews.shift() ?? this.budgetPreview;
      return typeof answer.status === 'number' ? apiError(answer.status, 'INTERNAL', 'The context budget is unavailable') : json(answer);
    });
    for (const [name, records] of [
      ['agent-plan', this.plans],
      ['agent-task', this.tasks],
      ['agent-authorization', this.authorizations],
    ] as const) {
      server.route('GET', `/chats/:chatId/${name}`, (context) => this.withChat(context, (chat) => json(records.get(chat.id) ?? null)));
    }
    server.route('POST', '/chats/:chatId/agent-runs/approve-plan/:planId', (context) => this.withChat(context, (chat) => this.approvePlan(chat, context)));
    server.route('POST', '/chats/:chatId/agent-authorizations/:authorizationId/decision', (context) =>
      this.withChat(context, (chat) => this.decideAuthorization(chat, context)),
    );
    server.route('POST', '/chats/:chatId/agent-tasks/:taskId/commands', (context) => this.withChat(context, (chat) => this.taskCommand(chat, context)));
    server.route('GET', '/chats/:chatId/autonomy', (context) => this.withChat(context, (chat) => json(this.autonomyOf(chat))));
    server.route('PUT', '/chats/:chatId/autonomy', (context) => this.withChat(context, (chat) => this.setAutonomy(chat, context.body)));
    for (const prefix of ['/chats/:chatId', '/projects/:projectId/chats/:chatId']) {
      server.route('PATCH', `${prefix}/model`, (context) => this.withChat(context, (chat) => this.setModel(chat, context.body)));
      server.route('PATCH', `${prefix}/effort`, (context) => this.withChat(context, (chat) => this.setEffort(chat, context.body)));
    }
    server.route('GET', '/projects/:projectId/automation-integrations/mentions', ({ session, params }) => {
      if (!session) return apiError(401, 'UNAUTHORIZED', 'Sign in first');
      return json({ nodes: this.mentionNodes.get(params.projectId ?? '') ?? [] });
    });
  }

  private get required(): Server {
    if (!this.server) throw new Error('The scripted agent is not installed');
    return this.server;
  }

  private withChat(context: RouteContext, handle: (chat: FakeChat) => Response): Response {
    if (!context.session) return apiError(401, 'UNAUTHORIZED', 'Sign in first');
    const chat = this.required.chats.chats.get(context.params.chatId ?? '');
    if (!chat || chat.organizationId !== context.session.activeOrganizationId) return apiError(404, 'NOT_FOUND', 'Chat not found');
    if (context.params.projectId !== undefined && chat.projectId !== context.params.projectId) return apiError(404, 'NOT_FOUND', 'Chat not found');
    return handle(chat);
  }

  /** Approves the plan's current version when the request names it exactly (version and content hash). */
  private approvePlan(chat: FakeChat, context: RouteContext): Response {
    const plan = this.plans.get(chat.id) as Record<string, unknown> | undefined;
    if (!plan || plan.id !== context.params.planId) return apiError(404, 'PLAN_NOT_FOUND', 'The chat has no such plan');
    const fields = readBody(context.body);
    if (fields?.version !== plan.version || fields?.contentHash !== plan.contentHash) {
      return apiError(409, 'PLAN_VERSION_MISMATCH', 'The plan changed since it was shown. Review the latest version.');
    }
    const approved = { ...plan, status: 'approved', approvedVersion: plan.version };
    this.plans.set(chat.id, approved);
    this.planApprovals.push({ chatId: chat.id, planId: String(plan.id), version: Number(plan.version), contentHash: String(plan.contentHash) });
    this.required.workspaceEvents.announce('agent-task', chat.projectId);
    return json(approved);
  }

  private autonomyOf(chat: FakeChat): FakeAutonomy {
    return this.autonomy.get(chat.id) ?? { level: chat.autonomyLevel ?? 'supervised', budget: chat.autonomyBudget ?? 5, used: 0 };
  }

  private setAutonomy(chat: FakeChat, body: string): Response {
    const fields = readBody(body);
    if (typeof fields?.level !== 'string' || typeof fields.budget !== 'number') return apiError(400, 'INVALID_AUTONOMY', 'level and budget are required');
    const settings = { level: fields.level, budget: fields.budget, used: this.autonomyOf(chat).used };
    this.autonomy.set(chat.id, settings);
    this.required.workspaceEvents.announce('agent-governance', chat.projectId);
    return json(settings);
  }

  private setModel(chat: FakeChat, body: string): Response {
    const modelId = readBody(body)?.modelId;
    if (typeof modelId !== 'string' || !this.models?.models.some((model) => model.id === modelId)) {
      return apiError(400, 'UNKNOWN_MODEL', 'Unknown model');
    }
    chat.modelId = modelId;
    this.required.workspaceEvents.announce('chats', chat.projectId);
    return new Response(null, { status: 204 });
  }

  private setEffort(chat: FakeChat, body: string): Response {
    const effort = readBody(body)?.effort;
    if (typeof effort !== 'string' || !EFFORT_LEVELS.has(effort)) return apiError(400, 'INVALID_EFFORT', 'Unknown effort');
    chat.effort = effort;
    this.required.workspaceEvents.announce('chats', chat.projectId);
    return new Response(null, { status: 204 });
  }

  /** Records the decision and settles the chat's pending authorization with it. */
  private decideAuthorization(chat: FakeChat, context: RouteContext): Response {
    const authorizationId = context.params.authorizationId ?? '';
    const body = readBody(context.body);
    this.authorizationDecisions.push({ chatId: chat.id, authorizationId, body });
    const current = this.authorizations.get(chat.id) as Record<string, unknown> | undefined;
    if (!current || current.id !== authorizationId) return apiError(404, 'NOT_FOUND', 'Authorization not found');
    if (this.settleBeforeNextDecision !== null) {
      this.authorizations.set(chat.id, { ...current, status: this.settleBeforeNextDecision });
      this.settleBeforeNextDecision = null;
    }
    if ((this.authorizations.get(chat.id) as Record<string, unknown>).status !== 'pending') {
      return apiError(409, 'AUTHORIZATION_NOT_PENDING', 'The authorization is no longer pending');
    }
    const decision = body?.decision;
    if (decision !== 'approved' && decision !== 'rejected') return apiError(400, 'INVALID_DECISION', 'decision must be "approved" or "rejected"');
    const updated = { ...current, status: decision };
    this.authorizations.set(chat.id, updated);
    this.required.workspaceEvents.announce('agent-governance', chat.projectId);
    return json(updated);
  }

  /** Records the command; "provide_input" to the chat's waiting task sets it running again. */
  private taskCommand(chat: FakeChat, context: RouteContext): Response {
    const taskId = context.params.taskId ?? '';
    const body = readBody(context.body);
    this.taskCommands.push({ chatId: chat.id, taskId, idempotencyKey: context.request.headers.get('Idempotency-Key'), body });
    const task = this.tasks.get(chat.id) as { id?: unknown } | undefined;
    if (!task || task.id !== taskId) return apiError(404, 'NOT_FOUND', 'Task not found');
    if (this.failTaskCommands) return apiError(500, 'INTERNAL', 'The task could not be updated');
    if (body?.command !== 'provide_input') return apiError(400, 'UNKNOWN_COMMAND', 'Unknown task command');
    const updated = { ...task, status: 'running', currentStep: null };
    this.tasks.set(chat.id, updated);
    this.required.workspaceEvents.announce('agent-task', chat.projectId);
    return json(updated);
  }

  /** Removes the user's message of the chat's failed run, and anything stored after it (the failed reply). */
  private dropFailedAttempt(chatId: string, runId: string): void {
    const { agentRuns, chats } = this.required;
    const messageId = this.userMessages.get(runId);
    const chat = chats.chats.get(chatId);
    if (agentRuns.runs.get(runId)?.status !== 'failed' || messageId === undefined || !chat) return;
    const at = chat.messages.findIndex((message) => message.id === messageId);
    if (at >= 0) chat.messages.splice(at);
  }

  /** Plays the next scripted turn on a new run: the user's message is stored at once. */
  private play(run: FakeAgentRun, body: string): void {
    const turn = this.nextTurns.shift() ?? this.turn;
    const { agentRuns, chats } = this.required;
    if (!turn || !chats.chats.has(run.chatId)) return;
    const fields = readBody(body);
    const content = fields?.content;
    const acceptedAt = new Date().toISOString();
    // A retry of a failed run replaces that attempt: its message is not kept a second time.
    if (typeof fields?.retryOfRunId === 'string') this.dropFailedAttempt(run.chatId, fields.retryOfRunId);
    if (typeof content === 'string') this.userMessages.set(run.runId, chats.appendMessage(run.chatId, { role: 'user', content, createdAt: acceptedAt }).id);
    const turnKey = `turn-${run.runId}`;
    let streamed = '';
    const toolActivities = (turn.tools ?? []).map((tool, index) => ({
      toolCallId: `${turnKey}-tool-${String(index + 1)}`,
      toolName: tool.toolName,
      label: tool.label,
      status: 'completed',
      summary: tool.summary ?? tool.label,
      ...(tool.workSteps !== undefined ? { workSteps: tool.workSteps } : {}),
    }));
    // The reply is stored with its closed work trace, as the thread shows it while it runs, so the
    // stored turn reads the same line ("Worked for", "You stopped after", "Failed after") as the
    // live one did. A stopped or failed turn is stored even without words: how it ended is kept.
    const storeReply = (ending: { status: 'completed' } | { status: 'stopped' } | { status: 'failed'; failure: string }) => {
      if (streamed.trim() === '' && ending.status === 'completed') return;
      const question = turn.question !== undefined && ending.status === 'completed' ? `

[AskUserQuestion]
${JSON.stringify(turn.question)}` : '';
      const activities = toolActivities.length > 0 ? { toolActivities } : {};
      const workTrace = { status: ending.status, startedAt: acceptedAt, completedAt: new Date().toISOString(), entries: [] };
      const end = ending.status === 'stopped' ? { stopped: true } : ending.status === 'failed' ? { failure: ending.failure } : {};
      chats.appendMessage(run.chatId, { role: 'assistant', content: streamed.trim() + question, acceptedAt, workTrace, ...activities, ...end });
    };
    const steps: (() => void)[] = [
      () => agentRuns.emit(run.runId, 'message', { type: 'turn-started', turnKey, chatId: run.chatId, acceptedAt }),
    ];
    for (const [index, tool] of (turn.tools ?? []).entries()) {
      const toolCallId = `${turnKey}-tool-${String(index + 1)}`;
      steps.push(() => agentRuns.emit(run.runId, 'message', { type: 'tool-started', turnKey, toolCallId, toolName: tool.toolName, label: tool.label }));
      steps.push(() =>
        agentRuns.emit(run.runId, 'message', {
          type: 'tool-completed',
          turnKey,
          toolCallId,
          toolName: tool.toolName,
          label: tool.label,
          summary: tool.summary ?? tool.label,
          ...(tool.workSteps !== undefined ? { workSteps: tool.workSteps } : {}),
        }),
      );
    }
    for (const part of turn.contextEvents ?? []) steps.push(() => agentRuns.emit(run.runId, 'message', part));
    const { authorization } = turn;
    if (authorization) {
      steps.push(() => {
        this.authorizations.set(run.chatId, authorization);
        agentRuns.emit(run.runId, 'message', { type: 'approval-updated', authorization });
      });
    }
    for (const word of words(turn.reply)) {
      steps.push(() => {
        streamed += word;
        agentRuns.emitText(run.runId, word, turnKey);
      });
    }
    if (turn.failure) {
      const { failure } = turn;
      steps.push(() => {
        agentRuns.emit(run.runId, 'message', { type: 'turn-failed', turnKey, message: failure.message });
        storeReply({ status: 'failed', failure: failure.message });
        agentRuns.emit(run.runId, 'run-failed', failure);
      });
    } else {
      const { plan } = turn;
      if (plan) {
        steps.push(() => {
          this.plans.set(run.chatId, plan);
          agentRuns.emit(run.runId, 'message', { type: 'plan-updated' });
        });
      }
      steps.push(() => {
        agentRuns.emit(run.runId, 'message', { type: 'turn-completed', turnKey });
        storeReply({ status: 'completed' });
        agentRuns.emit(run.runId, 'run-completed');
      });
    }
    this.stops.set(run.runId, () => storeReply({ status: 'stopped' }));
    agentRuns.cancelMessages.set(run.runId, STOPPED_BEFORE_EFFECTS);
    const next = () => {
      if (agentRuns.runs.get(run.runId)?.status !== 'running') return;
      steps.shift()?.();
      if (steps.length > 0) setTimeout(next, turn.pauseMs);
      else this.stops.delete(run.runId);
    };
    setTimeout(next, turn.pauseMs);
  }
}
