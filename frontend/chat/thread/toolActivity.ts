// What a tool call is called in the thread: its label in the interface language, its icon kind
// and the headline and title of a group of calls. Pure functions of their arguments and the text
// tables. The tool captions are a namespace of their own, which comes with this module: only the
// thread's tool lines, loaded when a turn first shows one, read it.
import { fixedTexts, i18n, toSupportedLanguage } from '../../platform/i18n';
import type { DisplayStatus, ToolCallPart } from '../messages/displayMessage';
import { normalizeActivityTarget, type ActivityTarget } from '../turns/workTrace';
import { toolPartState, type ToolPartState } from './threadView';

/** Tools that go by another tool's texts. */
export const TOOL_NAME_ALIASES: Readonly<Record<string, string>> = {
  apply_automation_plan: 'save_automation_version',
  get_automation_production: 'get_active_automation_version',
};

/** The summary a call carries when it waits for an exact authorization instead of running. */
export const AUTHORIZATION_PENDING_SUMMARY = 'Exact authorization is pending. The requested action was not executed.';

/** Tools whose target text counts files; every other tool's names one file. */
const FILES_TARGET_TOOLS: ReadonlySet<string> = new Set(['set_file_destination', 'load_files_to_automations']);

export interface ToolActivityInput {
  toolName: string;
  running: boolean;
  failed: boolean;
  stopped: boolean;
  /** Checked again here: a target that is not valid counts as none. */
  target?: ActivityTarget | undefined;
  label?: string | undefined;
  summary?: string | undefined;
}

function hasToolText(toolName: string, key: string, language: string): boolean {
  return i18n.exists(`${toolName}.${key}`, { ns: 'chatTools', lng: language, fallbackLng: false });
}

/** The text of the call's target, when the tool has one for a target of that kind. */
function targetText(toolName: string, running: boolean, target: ActivityTarget | undefined, language: string): string | null {
  if (!target || (target.kind === 'files') !== FILES_TARGET_TOOLS.has(toolName)) return null;
  const key = running ? 'runningTarget' : 'idleTarget';
  if (!hasToolText(toolName, key, language)) return null;
  const t = fixedTexts('chatTools', toSupportedLanguage(language));
  const values = target.kind === 'file' ? { name: target.name } : { count: target.count };
  return t(`${toolName}.${key}` as 'describe_automation.running', values);
}

/** The label of one tool call in the language, by the first rule that applies. */
export function toolActivityLabel(activity: ToolActivityInput, language: string): string {
  const uiLanguage = toSupportedLanguage(language);
  const t = fixedTexts('chat', uiLanguage);
  if (activity.stopped) return t('activity.actionStopped');
  if (activity.summary === AUTHORIZATION_PENDING_SUMMARY) return t('activity.awaitingApproval');
  const target = normalizeActivityTarget(activity.target);
  if (activity.failed && target) {
    return target.kind === 'file' ? t('activity.actionFailedFile', { name: target.name }) : t('activity.actionFailedFiles', { count: target.count });
  }
  const toolName = TOOL_NAME_ALIASES[activity.toolName] ?? activity.toolName;
  const known = hasToolText(toolName, 'running', uiLanguage);
  if (known) {
    const withTarget = targetText(toolName, activity.running, target, uiLanguage);
    if (withTarget !== null) return withTarget;
  }
  const ownLabel = activity.label?.trim();
  if (uiLanguage === 'en' && ownLabel) return ownLabel;
  if (known) return fixedTexts('chatTools', uiLanguage)(`${toolName}.${activity.running ? 'running' : 'idle'}` as 'describe_automation.running');
  return activity.running ? t('activity.actionRunning') : t('activity.actionCompleted');
}

/**
 * A group's headline: with no calls the count of none; with a running call the last running one's
 * label; otherwise the labels in order, repeats in a row merged as "label ×n", the last three
 * joined by " · ".
 */
export function toolGroupHeadline(activities: readonly ToolActivityInput[], language: string): string {
  const t = fixedTexts('chat', toSupportedLanguage(language));
  if (activities.length === 0) return t('activity.agentAction', { count: 0 });
  const lastRunning = activities.findLast((activity) => activity.running);
  if (lastRunning) return toolActivityLabel(lastRunning, language);
  const merged: { label: string; count: number }[] = [];
  for (const activity of activities) {
    const label = toolActivityLabel(activity, language);
    const previous = merged.at(-1);
    if (previous?.label === label) previous.count += 1;
    else merged.push({ label, count: 1 });
  }
  return merged
    .slice(-3)
    .map(({ label, count }) => (count > 1 ? `${label} ×${count}` : label))
    .join(' · ');
}

/** What the label rules read of a tool line. */
export function toolPartActivity(part: ToolCallPart, state: ToolPartState): ToolActivityInput {
  return {
    toolName: part.toolName,
    running: state === 'running',
    failed: state === 'failed',
    stopped: state === 'stopped',
    target: part.args.target,
    label: part.result?.label ?? part.args.label,
    summary: part.result?.summary,
  };
}

/**
 * A tool group's trigger text: with more than one tool and none running, the number of agent
 * actions; otherwise the headline of its calls (the last running one's label, or the single one's).
 */
export function toolGroupTitle(parts: readonly ToolCallPart[], status: DisplayStatus | undefined, language: string): string {
  const activities = parts.map((part) => toolPartActivity(part, toolPartState(part, status)));
  if (activities.length > 1 && !activities.some((activity) => activity.running)) {
    return fixedTexts('chat', toSupportedLanguage(language))('activity.agentAction', { count: activities.length });
  }
  return toolGroupHeadline(activities, language);
}

export type ToolIconKind = 'agent' | 'app' | 'parameter-table' | 'data' | 'file' | 'project' | 'task' | 'workflow' | 'tool';

/** A pattern that matches any of the words as a whole part of a snake_case name. */
function wordPattern(...words: string[]): RegExp {
  return new RegExp(`(?:^|_)(?:${words.join('|')})(?:_|$)`);
}

const ICON_KINDS: readonly [RegExp, ToolIconKind][] = [
  [wordPattern('agent', 'agents'), 'agent'],
  [wordPattern('app', 'apps', 'surface'), 'app'],
  [/parameter_table/, 'parameter-table'],
  [/node_data|dataset/, 'data'],
  [/document|artifact|attachment|source|file|docs|reference/, 'file'],
  [/project|workspace/, 'project'],
  [/task|plan|propose|question/, 'task'],
  [/automation|production|scheduled|delivery/, 'workflow'],
];

/** The icon kind of a tool, by the first pattern its name matches. */
export function toolIconKind(toolName: string): ToolIconKind {
  return ICON_KINDS.find(([pattern]) => pattern.test(toolName))?.[1] ?? 'tool';
}
