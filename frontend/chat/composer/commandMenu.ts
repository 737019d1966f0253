// The "/" menu's entries and search: the chat's commands, then the skills the user may invoke, then
// the user's and the organization's prompts. Commands are searched by id, skills and prompts by
// name; a match at the start ranks before one inside, which ranks before a description match.
import type { InvocableSkill, Prompt, PromptVariable, SystemPromptValues } from '../../agents/contracts';
import { mentionMarkup, type MentionItem } from './mentionMarkup';

export interface CommandDescriptor {
  id: string;
  label: string;
  description: string;
  icon: string;
}

const COMMANDS: Record<string, CommandDescriptor> = Object.fromEntries(
  (
    [
      ['plan', 'Plan', 'Generate or revise a plan before implementing', 'Lightbulb'],
      ['skills', 'Skills', 'Browse and manage your skills', 'BookOpen'],
      ['app', 'App', 'Design an app to monitor and manage your automation', 'AppWindow'],
      ['agent', 'Agent', 'Create an agent', 'Bot'],
      ['automation', 'Automation', 'Create a workflow', 'Zap'],
      ['parameter-table', 'Parameter table', 'Build a draft or query, load and review an existing table', 'Table2'],
      ['integration', 'Integration', 'Connect a bank, ERP or file server to your organization', 'Plug'],
      ['schedule', 'Schedule', 'Schedule recurring work', 'CalendarClock'],
      ['descubrir', 'Descubrir', 'Clarify the case before building the map', 'Search'],
      ['construir', 'Construir', 'Request concrete changes to the map or app', 'Hammer'],
      ['mapa', 'Mapa', 'Request a graph overview', 'Map'],
      ['ayuda', 'Ayuda', 'What the agent can do in this chat', 'HelpCircle'],
      ['conciliar', 'Conciliar', 'Create a reconciliation', 'Sparkles'],
      ['projects', 'Projects', 'Work with projects', 'FolderKanban'],
    ] as const
  ).map(([id, label, description, icon]) => [id, { id, label, description, icon }]),
);

const commandsOf = (ids: readonly string[]): CommandDescriptor[] => ids.flatMap((id) => (COMMANDS[id] ? [COMMANDS[id]] : []));

export const SKILLS_COMMAND_ID = 'skills';
export const SKILLS_SETTINGS_PATH = '/settings/skills';
export const PROMPTS_SETTINGS_PATH = '/settings/prompts';
export const ORG_PROMPT_ID_PREFIX = 'org:';

export function projectComposerCommands(showAgentCommand = true): CommandDescriptor[] {
  return commandsOf([
    'plan',
    'skills',
    'app',
    ...(showAgentCommand ? ['agent'] : []),
    'automation',
    'parameter-table',
    'integration',
    'schedule',
    'descubrir',
    'construir',
    'mapa',
    'ayuda',
  ]);
}

export const generalComposerCommands = (): CommandDescriptor[] =>
  commandsOf(['plan', 'skills', 'app', 'agent', 'automation', 'parameter-table', 'integration', 'schedule', 'conciliar', 'projects']);

export function staticCommand(command: CommandDescriptor): MentionItem {
  return { id: command.id, type: 'command', label: command.label || `/${command.id}`, description: command.description, metadata: { icon: command.icon } };
}

export const commandMenuItems = (commands: readonly CommandDescriptor[]): MentionItem[] => commands.map(staticCommand);

export function skillMenuItems(skills: readonly InvocableSkill[]): MentionItem[] {
  return skills.map((skill) => ({
    id: skill.id,
    type: 'skill',
    label: skill.name,
    ...(skill.description ? { description: skill.description } : {}),
    metadata: { icon: 'Wand2', origin: skill.origin, argumentHint: skill.argumentHint },
  }));
}

export function promptCommandItems(prompts: readonly Prompt[], orgPrompts: readonly Prompt[]): MentionItem[] {
  const item = (prompt: Prompt, id: string, metadata: Record<string, unknown>): MentionItem => ({
    id,
    type: 'prompt',
    label: prompt.name,
    ...(prompt.description ? { description: prompt.description } : {}),
    metadata: { icon: 'ScrollText', kind: 'prompt', ...metadata },
  });
  return [
    ...prompts.map((prompt) => item(prompt, prompt.name, { origin: 'user' })),
    ...orgPrompts
      .filter((prompt) => prompt.enabled !== false)
      .map((prompt) => item(prompt, ORG_PROMPT_ID_PREFIX + prompt.name, { origin: 'organization', authorName: prompt.ownerName })),
  ];
}

export type CommandMenuGroup = 'commands' | 'skills' | 'prompts';

export const COMMAND_GROUP_LABELS: Record<CommandMenuGroup, string> = { commands: 'Commands', skills: 'Skills', prompts: 'Prompts' };
export const ORIGIN_BADGES: Readonly<Record<string, string>> = { quarlent: 'Quarlent', user: 'Mine', organization: 'Org' };

export function commandMenuGroup(item: Pick<MentionItem, 'type'>): CommandMenuGroup {
  return item.type === 'skill' ? 'skills' : item.type === 'prompt' ? 'prompts' : 'commands';
}

export function commandItemSearchLabel(item: Pick<MentionItem, 'type' | 'id' | 'label'>): string {
  return item.type === 'skill' || item.type === 'prompt' ? item.label : item.id;
}

export function normalizeCommandQuery(text: string): string {
  const lowered = text.trim().toLowerCase();
  return lowered.startsWith('/') ? lowered.slice(1) : lowered;
}

/** 0: the search label starts with the query; 1: contains it; 2: the description does; null: no match. */
export function commandMatchRank(item: MentionItem, query: string): number | null {
  const label = commandItemSearchLabel(item).toLowerCase();
  if (label.startsWith(query)) return 0;
  if (label.includes(query)) return 1;
  if (item.description?.toLowerCase().includes(query)) return 2;
  return null;
}

export function rankCommandItems(items: readonly MentionItem[], query: string): MentionItem[] {
  return items
    .flatMap((item, index) => {
      const rank = commandMatchRank(item, query);
      return rank === null ? [] : [{ item, rank, index }];
    })
    .sort((a, b) => a.rank - b.rank || a.index - b.index)
    .map(({ item }) => item);
}

/** The items in menu order, or ranked by the search field's text (else the typed query); both given, both must match. */
export function searchCommandMenu(items: readonly MentionItem[], typedQuery: string, fieldQuery: string): MentionItem[] {
  const typed = normalizeCommandQuery(typedQuery);
  const field = normalizeCommandQuery(fieldQuery);
  if (typed === '' && field === '') return [...items];
  if (field === '') return rankCommandItems(items, typed);
  const ranked = rankCommandItems(items, field);
  return typed === '' ? ranked : ranked.filter((item) => commandMatchRank(item, typed) !== null);
}

/** The text before and after the first case-insensitive match of `query` in `text`. */
export function splitQueryMatch(text: string, query: string): { before: string; match: string; after: string } {
  const at = query === '' ? -1 : text.toLowerCase().indexOf(query.toLowerCase());
  if (at < 0) return { before: text, match: '', after: '' };
  return { before: text.slice(0, at), match: text.slice(at, at + query.length), after: text.slice(at + query.length) };
}

/** The prompt's body for a chosen prompt item: "org:" names a shared prompt, any other id the user's own. */
export function findPromptBody(id: string, prompts: readonly Prompt[], orgPrompts: readonly Prompt[]): string | null {
  const found = id.startsWith(ORG_PROMPT_ID_PREFIX)
    ? orgPrompts.find((prompt) => prompt.name === id.slice(ORG_PROMPT_ID_PREFIX.length))
    : prompts.find((prompt) => prompt.name === id);
  return found?.body ?? null;
}

/** The text with the first occurrence of `token` (and one space after it) replaced. */
export function replaceComposerToken(text: string, token: string, replacement: string): string {
  const at = text.indexOf(token);
  if (at < 0) return text;
  const end = at + token.length + (text[at + token.length] === ' ' ? 1 : 0);
  return text.slice(0, at) + replacement + text.slice(end);
}

/** Removes a command's token and one space; a text left as a lone "/" becomes empty. */
export function removeCommandToken(text: string, item: Pick<MentionItem, 'id' | 'type' | 'label'>): string {
  const rest = replaceComposerToken(text, mentionMarkup.serialize(item), '');
  return rest.trim() === '/' ? '' : rest;
}

/** Removes the first occurrence of every known skill token but `keep`, each with one space after it. */
export function removeOtherSkillMentions(text: string, keep: string, known: Iterable<string>): string {
  let rest = text;
  for (const token of known) if (token !== keep) rest = replaceComposerToken(rest, token, '');
  return rest;
}

/** A chosen prompt whose variables are being asked; its chip stays in the text meanwhile. */
export interface PromptQuestion {
  token: string;
  name: string;
  body: string;
  asked: PromptVariable[];
  systemValues: SystemPromptValues;
}
