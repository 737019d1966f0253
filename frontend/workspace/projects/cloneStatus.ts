// The records of a project's clone, read at the boundary, and the pure values the clone views show
// of them: the step in progress with its counts, the issue lines, the failure text.
import type { TFunction } from 'i18next';
import { fieldsOf, isOneOf, isText } from '../../platform/records';
import type { Project } from './projectRecords';

export const CLONE_PHASES = ['materializing', 'filling', 'complete', 'failed'] as const;
export type ClonePhase = (typeof CLONE_PHASES)[number];

export const CLONE_STAGES = ['automations', 'apps', 'data'] as const;
export type CloneStage = (typeof CLONE_STAGES)[number];

export interface CloneCount {
  done: number;
  total: number;
}

export interface CloneInput extends CloneCount {
  automationId: string;
  nodeId: string;
  name: string;
}

export interface CloneIssue {
  automationId: string;
  automationName: string;
  inputName: string;
  message: string;
  failedFiles: number;
}

export interface CloneError {
  stage: string | null;
  message: string;
  /** False forbids a retry. */
  retryable: boolean;
}

export interface CloneStatus {
  phase: ClonePhase;
  stage: CloneStage | null;
  automations: CloneCount;
  apps: CloneCount;
  datasets: CloneCount;
  inputs: CloneInput[];
  issues: CloneIssue[];
  /** False while the new project is still being filled. */
  editable: boolean;
  error: CloneError | null;
}

/** The answer of a clone's start. */
export interface ProjectClone {
  projectId: string;
  name: string;
  phase: ClonePhase;
}

/** An answered phase other than the three later ones is taken as the first. */
export function clonePhaseOf(value: unknown): ClonePhase {
  return value === 'filling' || value === 'complete' || value === 'failed' ? value : 'materializing';
}

const isNumber = (value: unknown): value is number => typeof value === 'number' && Number.isFinite(value);

function readCount(value: unknown): CloneCount | null {
  const { done, total } = fieldsOf(value);
  return isNumber(done) && isNumber(total) ? { done, total } : null;
}

const textOr = (value: unknown, fallback = ''): string => (isText(value) ? value : fallback);

function readInput(value: unknown): CloneInput | null {
  const count = readCount(value);
  if (count === null) return null;
  const { automationId, nodeId, name } = fieldsOf(value);
  return { automationId: textOr(automationId), nodeId: textOr(nodeId), name: textOr(name), ...count };
}

function readIssue(value: unknown): CloneIssue {
  const { automationId, automationName, inputName, message, failedFiles } = fieldsOf(value);
  return {
    automationId: textOr(automationId),
    automationName: textOr(automationName),
    inputName: textOr(inputName),
    message: textOr(message),
    failedFiles: isNumber(failedFiles) && failedFiles > 0 ? failedFiles : 0,
  };
}

function readError(value: unknown): CloneError | null | undefined {
  if (value === null) return null;
  const { stage, message, retryable } = fieldsOf(value);
  if (!isText(message)) return undefined;
  return { stage: isText(stage) ? stage : null, message, retryable: retryable !== false };
}

let malformedStatusLogged = false;

/**
 * Notes the first malformed status of the page's life; later ones are silent. The answer itself is
 * not logged: the console's errors go into feedback reports, and an answer can be of any size.
 */
function noteMalformedStatus(): void {
  if (malformedStatusLogged) return;
  malformedStatusLogged = true;
  console.warn('Ignoring a malformed clone status');
}

/** Lets the next malformed status be logged again (tests start each case afresh). */
export function resetMalformedCloneStatusLogForTesting(): void {
  malformedStatusLogged = false;
}

/**
 * The clone status of an answer, or null when it is not one: every field must have its shape
 * (the phase one of the four, the counts numbers, the lists arrays, `editable` a boolean, the
 * error null or with a text message).
 */
export function parseCloneStatus(value: unknown): CloneStatus | null {
  const fields = fieldsOf(value);
  const automations = readCount(fields.automations);
  const apps = readCount(fields.apps);
  const datasets = readCount(fields.datasets);
  const inputs = Array.isArray(fields.inputs) ? (fields.inputs as unknown[]).map(readInput) : null;
  const error = readError(fields.error);
  const stage = fields.stage ?? null;
  if (
    !isOneOf(fields.phase, CLONE_PHASES) ||
    !(stage === null || isOneOf(stage, CLONE_STAGES)) ||
    automations === null ||
    apps === null ||
    datasets === null ||
    inputs === null ||
    inputs.some((input) => input === null) ||
    !Array.isArray(fields.issues) ||
    typeof fields.editable !== 'boolean' ||
    error === undefined
  ) {
    noteMalformedStatus();
    return null;
  }
  return {
    phase: fields.phase,
    stage,
    automations,
    apps,
    datasets,
    inputs: inputs as CloneInput[],
    issues: (fields.issues as unknown[]).map(readIssue),
    editable: fields.editable,
    error,
  };
}

/** The answer of a clone's start, or null when it names no project. */
export function readProjectClone(value: unknown): ProjectClone | null {
  const { projectId, name, phase } = fieldsOf(value);
  if (!isText(projectId) || !isText(name)) return null;
  return { projectId, name, phase: clonePhaseOf(phase) };
}

/** The status of a clone that only just started in the phase. */
export function initialCloneStatus(phase: ClonePhase): CloneStatus {
  const none = { done: 0, total: 0 };
  return { phase, stage: null, automations: none, apps: none, datasets: none, inputs: [], issues: [], error: null, editable: phase === 'complete' };
}

/** The project the list shows for a clone until the list's reload brings the real one. */
export function clonePlaceholderProject(clone: ProjectClone, now: Date = new Date()): Project {
  return {
    id: clone.projectId,
    name: clone.name,
    description: null,
    ownerId: '',
    organizationId: null,
    visibility: 'private',
    createdAt: now.toISOString(),
    pinnedAt: null,
  };
}

export type CloneProgressStep = 'automations' | 'apps' | 'data' | 'datasets';

export interface CloneProgress extends CloneCount {
  step: CloneProgressStep;
}

/**
 * The step to show with its counts: the stage's own counts, and for "data" the inputs' sums until
 * every file is in, after which the datasets' rebuild (when there are datasets to rebuild).
 */
export function cloneProgressStage(status: CloneStatus): CloneProgress | null {
  switch (status.stage) {
    case null:
      return null;
    case 'automations':
      return { step: 'automations', ...status.automations };
    case 'apps':
      return { step: 'apps', ...status.apps };
    case 'data': {
      const done = status.inputs.reduce((sum, input) => sum + input.done, 0);
      const total = status.inputs.reduce((sum, input) => sum + input.total, 0);
      if (done === total && status.datasets.total > 0) return { step: 'datasets', ...status.datasets };
      return { step: 'data', done, total };
    }
    default: {
      const unknown: never = status.stage;
      return unknown;
    }
  }
}

type ProjectTexts = TFunction<'projects'>;

/** "Cloning…", or "Cloning… · <step> <done>/<total>". */
export function cloneStageLabel(t: ProjectTexts, status: CloneStatus): string {
  const progress = cloneProgressStage(status);
  if (progress === null) return t('cloneFill.cloning');
  return t('cloneFill.stage', { stage: t(`cloneFill.stages.${progress.step}`), done: progress.done, total: progress.total });
}

export function cloneIssueLines(t: ProjectTexts, status: CloneStatus): string[] {
  return status.issues.map((issue) => t('cloneFill.issue', { automation: issue.automationName, input: issue.inputName, message: issue.message }));
}

/** Where and why the clone failed, or "Could not clone" without an error. */
export function cloneFailureText(t: ProjectTexts, status: CloneStatus): string {
  if (status.error === null) return t('cloneFill.failed');
  const stage = status.error.stage;
  const stageName = stage !== null && isOneOf(stage, ['automations', 'apps', 'data', 'datasets'] as const) ? t(`cloneFill.stages.${stage}`) : (stage ?? '');
  return t('cloneFill.failedAt', { stage: stageName, message: status.error.message });
}

export function cloneMissingFileCount(status: CloneStatus): number {
  return status.issues.reduce((sum, issue) => sum + issue.failedFiles, 0);
}
