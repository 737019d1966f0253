// The agent's plan of a chat as the client reads it, and what its versions become: one plan
// document per version (the current one under the plan's own id), the markdown of a version with
// the current version's progress, and the version's HTML rendering.
import { apiRoute } from '../../platform/api';
import { fieldsOf, isText, readList } from '../../platform/records';
import { readAnswer, sendChatRequest } from '../sessions/chatRequest';
import type { ChatActivityTexts } from '../thread/chatActivityTexts';
import type { PlanDocument } from '../thread/planDocument';

export type StepProgress = 'pending' | 'in_progress' | 'completed';

export interface AgentPlanVersion {
  version: number;
  objective?: string;
  steps?: readonly string[];
  successCriteria?: readonly string[];
  html?: string;
  author?: string;
  changeReason?: string;
  createdAt?: string;
}

export interface AgentPlan {
  id: string;
  originMessageId?: string;
  /** "review", "approved", "in_progress", "completed", "rejected" or another server state. */
  status: string;
  version: number;
  approvedVersion?: number;
  contentHash: string;
  objective: string;
  steps: readonly string[];
  successCriteria: readonly string[];
  /** Step index ("0", "1", …) to its progress. */
  progress: Readonly<Record<string, string>>;
  html?: string;
  versions?: readonly AgentPlanVersion[];
}

const isWholeNumber = (value: unknown): value is number => typeof value === 'number' && Number.isInteger(value);
const texts = (value: unknown): string[] => readList(value, (item) => (isText(item) ? item : null));

function readVersion(value: unknown): AgentPlanVersion | null {
  const fields = fieldsOf(value);
  if (!isWholeNumber(fields.version)) return null;
  const entry: AgentPlanVersion = { version: fields.version };
  if (isText(fields.objective)) entry.objective = fields.objective;
  if (Array.isArray(fields.steps)) entry.steps = texts(fields.steps);
  if (Array.isArray(fields.successCriteria)) entry.successCriteria = texts(fields.successCriteria);
  for (const key of ['html', 'author', 'changeReason', 'createdAt'] as const) {
    const text = fields[key];
    if (isText(text)) entry[key] = text;
  }
  return entry;
}

/** The plan of an answer; null for an empty answer or one without a text id. */
export function readAgentPlan(value: unknown): AgentPlan | null {
  const fields = fieldsOf(value);
  if (!isText(fields.id) || fields.id === '') return null;
  const progress: Record<string, string> = {};
  for (const [index, state] of Object.entries(fieldsOf(fields.progress))) {
    if (isText(state)) progress[index] = state;
  }
  const plan: AgentPlan = {
    id: fields.id,
    status: isText(fields.status) ? fields.status : '',
    version: isWholeNumber(fields.version) ? fields.version : 1,
    contentHash: isText(fields.contentHash) ? fields.contentHash : '',
    objective: isText(fields.objective) ? fields.objective : '',
    steps: texts(fields.steps),
    successCriteria: texts(fields.successCriteria),
    progress,
  };
  if (isText(fields.originMessageId)) plan.originMessageId = fields.originMessageId;
  if (isWholeNumber(fields.approvedVersion)) plan.approvedVersion = fields.approvedVersion;
  if (isText(fields.html)) plan.html = fields.html;
  if (Array.isArray(fields.versions)) plan.versions = readList(fields.versions, readVersion);
  return plan;
}

/** GET chats/{chatId}/agent-plan: the chat's plan, or null when it has none. */
export async function fetchAgentPlan(chatId: string, signal?: AbortSignal): Promise<AgentPlan | null> {
  const answer = await sendChatRequest(apiRoute('chats', chatId, 'agent-plan'), {
    signal,
    cache: 'no-store',
    failure: 'The plan could not be read',
    showsServerMessage: false,
  });
  return readAgentPlan(await readAnswer(answer, signal));
}

/** The document id of a version: the plan's id for the current one, else "<planId>:v<version>". */
export function planVersionDocumentId(plan: Pick<AgentPlan, 'id' | 'version'>, version: number): string {
  return version === plan.version ? plan.id : `${plan.id}:v${String(version)}`;
}

/** The plan's version entries, newest first; the current version alone when the plan lists none. */
export function planVersionsNewestFirst(plan: AgentPlan): AgentPlanVersion[] {
  if (plan.versions === undefined || plan.versions.length === 0) return [{ version: plan.version }];
  return [...plan.versions].sort((a, b) => b.version - a.version);
}

function versionEntry(plan: AgentPlan, version: number): AgentPlanVersion | undefined {
  return plan.versions?.find((entry) => entry.version === version);
}

function firstFilled(...candidates: (string | undefined)[]): string | undefined {
  return candidates.map((text) => text?.trim()).find((text): text is string => text !== undefined && text !== '');
}

/** The plan's documents, newest version first. */
export function planDocumentsOfPlan(plan: AgentPlan): PlanDocument[] {
  return planVersionsNewestFirst(plan).map((entry) => {
    const isCurrent = entry.version === plan.version;
    const summary = firstFilled(entry.steps?.[0], plan.steps[0], entry.successCriteria?.[0], plan.successCriteria[0]);
    return {
      id: planVersionDocumentId(plan, entry.version),
      planId: plan.id,
      originMessageId: plan.originMessageId ?? '',
      title: firstFilled(entry.objective ?? plan.objective) ?? `Plan v${String(entry.version)}`,
      ...(summary === undefined ? {} : { summary }),
      type: 'plan',
      status: isCurrent ? plan.status : 'superseded',
      version: entry.version,
    };
  });
}

type PlanDocumentTexts = Pick<ChatActivityTexts['planDocument'], 'title' | 'steps' | 'successCriteria' | 'inProgress' | 'completed'>;

function progressPrefix(plan: AgentPlan, index: number, texts: PlanDocumentTexts): string {
  switch (plan.progress[String(index)]) {
    case 'in_progress':
      return texts.inProgress;
    case 'completed':
      return texts.completed;
    default:
      return '';
  }
}

/** The version's markdown: objective, numbered steps (with progress on the current version) and criteria. */
export function planMarkdown(document: Pick<PlanDocument, 'version'>, plan: AgentPlan, texts: PlanDocumentTexts): string {
  const isCurrent = document.version === plan.version;
  const entry = isCurrent ? undefined : versionEntry(plan, document.version);
  const objective = (entry?.objective ?? plan.objective).trim() || texts.title;
  const steps = entry?.steps ?? plan.steps;
  const criteria = entry?.successCriteria ?? plan.successCriteria;
  const stepLines = steps.map((step, index) => `${String(index + 1)}. ${isCurrent ? progressPrefix(plan, index, texts) : ''}${step}`);
  const criteriaLines = criteria.map((criterion) => `- ${criterion}`);
  return [`# ${objective}`, '', `## ${texts.steps}`, '', ...stepLines, '', `## ${texts.successCriteria}`, '', ...criteriaLines].join('\n') + '\n';
}

/** The version's HTML rendering, trimmed; null when there is none. */
export function planHtml(document: Pick<PlanDocument, 'version'>, plan: AgentPlan): string | null {
  const html = document.version === plan.version ? plan.html : versionEntry(plan, document.version)?.html;
  const trimmed = html?.trim() ?? '';
  return trimmed === '' ? null : trimmed;
}
