// Variables in a saved prompt's text: {{name}} or {{name|help}}. Four names are filled by the
// client (date, user, org, project), two are domain names asked with choices where there are any,
// and every other valid name is asked as free text. An occurrence with an invalid name or a help
// that is too long stays in the text as written.

export const SYSTEM_PROMPT_VARIABLES = ['date', 'user', 'org', 'project'] as const;
export const DOMAIN_PROMPT_VARIABLES = ['reconciliation', 'dataset'] as const;
export const PROMPT_VARIABLE_NAME_MAX = 40;
export const PROMPT_VARIABLE_HELP_MAX = 100;
export const PROMPT_VARIABLES_MAX = 10;

export type PromptVariableKind = 'system' | 'domain' | 'text';
export type PromptVariableError = 'invalid-name' | 'help-too-long';

export interface PromptVariableOccurrence {
  raw: string;
  start: number;
  end: number;
  name: string;
  help: string | null;
  error: PromptVariableError | null;
}

export interface PromptVariable {
  name: string;
  kind: PromptVariableKind;
  help: string | null;
}

const OCCURRENCE = /\{\{\s*([A-Za-z0-9_-]+)\s*(?:\|([^{}\n]*))?\}\}/g;
const VALID_NAME = /^[a-z][a-z0-9]*(?:[-_][a-z0-9]+)*$/;

export function promptVariableKind(name: string): PromptVariableKind {
  if ((SYSTEM_PROMPT_VARIABLES as readonly string[]).includes(name)) return 'system';
  if ((DOMAIN_PROMPT_VARIABLES as readonly string[]).includes(name)) return 'domain';
  return 'text';
}

export function parsePromptVariables(text: string): PromptVariableOccurrence[] {
  return [...text.matchAll(OCCURRENCE)].map((match) => {
    const [raw, name = '', rawHelp] = match;
    const help = rawHelp?.trim() ?? '';
    const error: PromptVariableError | null =
      name.length > PROMPT_VARIABLE_NAME_MAX || !VALID_NAME.test(name) ? 'invalid-name' : help.length > PROMPT_VARIABLE_HELP_MAX ? 'help-too-long' : null;
    return { raw, start: match.index, end: match.index + raw.length, name, help: help === '' ? null : help, error };
  });
}

export function collectPromptVariables(text: string): PromptVariable[] {
  const byName = new Map<string, PromptVariable>();
  for (const occurrence of parsePromptVariables(text)) {
    if (occurrence.error !== null) continue;
    const known = byName.get(occurrence.name);
    if (known === undefined) byName.set(occurrence.name, { name: occurrence.name, kind: promptVariableKind(occurrence.name), help: occurrence.help });
    else if (known.help === null) known.help = occurrence.help;
  }
  return [...byName.values()];
}

export function userPromptVariables(variables: readonly PromptVariable[]): PromptVariable[] {
  return variables.filter((variable) => variable.kind !== 'system');
}

export function fillPromptVariables(text: string, values: Readonly<Record<string, string>>): string {
  let filled = '';
  let last = 0;
  for (const occurrence of parsePromptVariables(text)) {
    if (occurrence.error !== null) continue;
    filled += text.slice(last, occurrence.start) + (values[occurrence.name] ?? '');
    last = occurrence.end;
  }
  return filled + text.slice(last);
}

export interface SystemPromptValueSources {
  /** Today, already formatted in the interface language. */
  date: string;
  userName?: string | null;
  organizationName?: string | null;
  projectName?: string | null;
}

export type SystemPromptValues = Readonly<Record<(typeof SYSTEM_PROMPT_VARIABLES)[number], string>>;

export function systemPromptValues({ date, userName, organizationName, projectName }: SystemPromptValueSources): SystemPromptValues {
  return { date, user: userName?.trim() ?? '', org: organizationName?.trim() ?? '', project: projectName?.trim() ?? '' };
}

export type PromptInsertionPlan = { mode: 'direct'; text: string } | { mode: 'ask'; asked: PromptVariable[] };

export function planPromptInsertion(text: string, systemValues: SystemPromptValues): PromptInsertionPlan {
  const asked = userPromptVariables(collectPromptVariables(text));
  return asked.length === 0 ? { mode: 'direct', text: fillPromptVariables(text, systemValues) } : { mode: 'ask', asked };
}

export interface PromptVariableContext {
  projectName?: string | null;
  automations: readonly { id: string; name: string }[];
}

/** The choices of a domain variable, or null when it is asked as free text. */
export function domainVariableOptions(variable: Pick<PromptVariable, 'name'>, context: PromptVariableContext): readonly { id: string; name: string }[] | null {
  return variable.name === 'reconciliation' && context.automations.length > 0 ? context.automations : null;
}
