// What the detail of an activity event lists: its changes with before and after values, its origin,
// who authorized an agent's work and the agent run. Fields with bulky code or a credential's name are
// left out; a value that is a credential (by the rules the feedback report's redaction follows) shows
// as "[redacted]", however deep it sits in a value.
import { REDACTED_TEXT, redactDiagnosticText } from '../../platform/diagnostics';
import { type Formatters, type Texts } from '../../platform/i18n';
import type { OrganizationActivityEvent } from './activityClient';
import { ACTIVITY_ACTION_CATEGORIES, activityActionTextKey, isUuid } from './activityFilters';

type SettingsTexts = Texts<'settings'>['t'];

/** Known change fields, in the order the detail shows them. */
export const ACTIVITY_DETAIL_FIELDS = [
  'name',
  'description',
  'enabled',
  'production_version',
  'draft_revision',
  'source_commit',
  'plan_id',
  'approved_by',
  'filters',
  'rows',
] as const;
type DetailField = (typeof ACTIVITY_DETAIL_FIELDS)[number];

/** Change fields never shown, in any letter case: bulky code and the plain credential names. */
export const HIDDEN_CHANGE_FIELDS = ['source', 'draft_source', 'source_code', 'code', 'content', 'secret', 'token', 'password'] as const;

/** The names among them that hold a credential: a member of a value named so is left out too. */
const CREDENTIAL_FIELDS: readonly string[] = ['secret', 'token', 'password'];

/** Fields of the exported filters that have texts of their own. */
export const ACTIVITY_FILTER_FIELDS = [
  'actorUserId',
  'includeAgent',
  'actorType',
  'action',
  'category',
  'projectId',
  'originKind',
  'authorizedByUserId',
  'from',
  'to',
] as const;
type FilterField = (typeof ACTIVITY_FILTER_FIELDS)[number];

const SHOWN_TEXT_LENGTH = 120;
const TITLE_TEXT_LENGTH = 2000;
const COMMIT_LENGTH = 7;
const IDENTIFIER_LENGTH = 8;

/** True for a change field the detail never shows: one of the listed names, in any letter case. */
export function isHiddenChangeField(name: string): boolean {
  return (HIDDEN_CHANGE_FIELDS as readonly string[]).includes(name.toLowerCase());
}

function isCredentialField(name: string): boolean {
  return CREDENTIAL_FIELDS.includes(name.toLowerCase());
}

/**
 * The text of a value named `name` as it may be shown: "[redacted]" when the name makes it a
 * credential (an apiKey, a clientSecret, an access_token of token length), else the text with any
 * credential inside it (a bearer token, a cookie header, a known token form) replaced.
 */
function withoutCredentialText(name: string, text: string): string {
  const redacted = redactDiagnosticText(text);
  const assignment = `${name}=${text}`;
  return redactDiagnosticText(assignment) === `${name}=${redacted}` ? redacted : REDACTED_TEXT;
}

/** The value with credential-named members left out and credential texts redacted, at any depth. */
function withoutCredentials(name: string, value: unknown): unknown {
  if (typeof value === 'string') return withoutCredentialText(name, value);
  if (typeof value === 'number') return withoutCredentialText(name, String(value)) === String(value) ? value : REDACTED_TEXT;
  if (Array.isArray(value)) return value.map((member) => withoutCredentials(name, member));
  if (value !== null && typeof value === 'object') {
    return Object.fromEntries(
      Object.entries(value as Record<string, unknown>)
        .filter(([member]) => !isCredentialField(member))
        .map(([member, memberValue]) => [member, withoutCredentials(member, memberValue)]),
    );
  }
  return value;
}

/** A field name written out: "draft_revision" → "Draft revision", "sourceCommit" → "Source commit". */
export function humanizeFieldName(name: string): string {
  const spaced = name
    .replace(/([a-z0-9])([A-Z])/g, '$1 $2')
    .replace(/[_.-]+/g, ' ')
    .trim()
    .toLowerCase();
  if (spaced === '') return name;
  return spaced.charAt(0).toUpperCase() + spaced.slice(1);
}

export interface DetailValue {
  text: string;
  /** The whole value, when the text shows less of it. */
  title?: string;
}

export interface ActivityDetailItem {
  id: string;
  label: string;
  value: DetailValue;
  /** The value before the change, when there was one. */
  before?: DetailValue;
}

function cut(text: string): DetailValue {
  return text.length > SHOWN_TEXT_LENGTH ? { text: `${text.slice(0, SHOWN_TEXT_LENGTH)}…`, title: text.slice(0, TITLE_TEXT_LENGTH) } : { text };
}

function shortened(text: string, length: number): DetailValue {
  return text.length > length ? { text: text.slice(0, length), title: text.slice(0, TITLE_TEXT_LENGTH) } : { text };
}

function isKnown<T extends string>(list: readonly T[], name: string): name is T {
  return (list as readonly string[]).includes(name);
}

interface DetailContext {
  t: SettingsTexts;
  formatters: Pick<Formatters, 'dateTime'>;
}

/** The value named `name` as text: yes or no, the text or number, else its JSON text; never a credential. */
function plainText(name: string, value: unknown, { t }: DetailContext): string {
  if (typeof value === 'boolean') return value ? t('activity.detail.yes') : t('activity.detail.no');
  if (typeof value === 'string' || typeof value === 'number') return withoutCredentialText(name, String(value));
  return JSON.stringify(withoutCredentials(name, value));
}

function actionText(action: string, t: SettingsTexts): string {
  return Object.hasOwn(ACTIVITY_ACTION_CATEGORIES, action) ? t(`activity.actions.${activityActionTextKey(action)}` as 'activity.actions.project_created') : action;
}

function filterEntryText(name: string, value: unknown, context: DetailContext): string {
  const { t, formatters } = context;
  const label = isKnown(ACTIVITY_FILTER_FIELDS, name) ? t(`activity.detail.filterFields.${name satisfies FilterField}`) : humanizeFieldName(name);
  const one = (entry: unknown): string => {
    if (name === 'action' && typeof entry === 'string') return actionText(entry, t);
    if ((name === 'from' || name === 'to') && typeof entry === 'string' && !Number.isNaN(Date.parse(entry))) return formatters.dateTime(entry);
    return plainText(name, entry, context);
  };
  const text = Array.isArray(value) ? value.map(one).join(', ') : one(value);
  return `${label}: ${text}`;
}

/** The exported filters described entry by entry, or "No filters". */
function filtersText(value: unknown, context: DetailContext): string {
  if (value === null || typeof value !== 'object' || Array.isArray(value)) return plainText('filters', value, context);
  const entries = Object.entries(value as Record<string, unknown>).filter(
    ([name, entry]) => !isCredentialField(name) && entry !== null && entry !== undefined && !(Array.isArray(entry) && entry.length === 0),
  );
  if (entries.length === 0) return context.t('activity.detail.noFilters');
  return entries.map(([name, entry]) => filterEntryText(name, entry, context)).join(' · ');
}

/** One change value as shown: yes or no, a shortened commit or identifier, a cut text. */
export function formatChangeValue(field: string, value: unknown, context: DetailContext): DetailValue {
  if (value === null || value === undefined) return { text: '—' };
  if (field === 'filters') return cut(filtersText(value, context));
  const text = plainText(field, value, context);
  if (typeof value === 'string' && text === value) {
    if (field === 'source_commit') return shortened(text, COMMIT_LENGTH);
    if (isUuid(text)) return shortened(text, IDENTIFIER_LENGTH);
  }
  return cut(text);
}

function fieldOrder(name: string): number {
  const index = (ACTIVITY_DETAIL_FIELDS as readonly string[]).indexOf(name);
  return index === -1 ? ACTIVITY_DETAIL_FIELDS.length : index;
}

/** The shown changes: not hidden, with an `after` member, in the known order and then by name. */
export function activityChangeItems(event: OrganizationActivityEvent, context: DetailContext): ActivityDetailItem[] {
  const { t } = context;
  return Object.entries(event.changes)
    .filter(([name, change]) => !isHiddenChangeField(name) && change !== null && typeof change === 'object' && 'after' in change)
    .sort(([left], [right]) => fieldOrder(left) - fieldOrder(right) || left.localeCompare(right))
    .map(([name, change]) => {
      const { before, after } = change as { before?: unknown; after?: unknown };
      const label = isKnown(ACTIVITY_DETAIL_FIELDS, name) ? t(`activity.detail.fields.${name satisfies DetailField}`) : humanizeFieldName(name);
      const item: ActivityDetailItem = { id: `change:${name}`, label, value: formatChangeValue(name, after, context) };
      if (before !== null && before !== undefined) item.before = formatChangeValue(name, before, context);
      return item;
    });
}

function originItem(event: OrganizationActivityEvent, t: SettingsTexts): ActivityDetailItem | null {
  const origin = event.origin;
  if (origin === null) return null;
  const name = origin.name ?? '';
  let text: string;
  switch (origin.kind) {
    case 'chat':
      text = origin.name === null ? t('activity.detail.originValue.chatUntitled') : t('activity.detail.originValue.chat', { name });
      break;
    case 'schedule':
      text = t('activity.detail.originValue.schedule', { name });
      break;
    case 'assignment':
      text = t('activity.detail.originValue.assignment', { name });
      break;
    default:
      return null;
  }
  return { id: 'origin', label: t('activity.detail.origin'), value: { text } };
}

/** Every detail item of an event, in order: changes, origin, authorization, agent run. */
export function activityDetailItems(event: OrganizationActivityEvent, context: DetailContext): ActivityDetailItem[] {
  const { t } = context;
  const items = activityChangeItems(event, context);
  const origin = originItem(event, t);
  if (origin !== null) items.push(origin);
  if (event.authorizedByUserId !== null) {
    const name = event.authorizedByEmail ?? t('activity.unknownUser');
    const text =
      event.authorizationId === null ? name : t('activity.detail.authorization', { name, id: event.authorizationId.slice(0, IDENTIFIER_LENGTH) });
    items.push({ id: 'authorizedBy', label: t('activity.detail.authorizedBy'), value: { text } });
  }
  if (event.agentRunId !== null) {
    items.push({ id: 'agentRun', label: t('activity.detail.agentRun'), value: { text: event.agentRunId.slice(0, IDENTIFIER_LENGTH), title: event.agentRunId } });
  }
  return items;
}
