// What an automation's card on the project overview shows, worked out without drawing: its
// lifecycle badge, the date of its last run, and where the card and "New" lead.
import { routePath } from '../../platform';
import type { AutomationSummary } from '../automationsClient';

const LAST_RUN_FORMAT = new Intl.DateTimeFormat('en-US', {
  month: 'short',
  day: 'numeric',
  year: 'numeric',
  hour: '2-digit',
  minute: '2-digit',
  hourCycle: 'h23',
});

/** "Mar 5, 2026, 14:03" in the local time zone; "Unknown date" for a time that does not read. */
export function formatLastRunDate(value: string): string {
  const time = Date.parse(value);
  return Number.isNaN(time) ? 'Unknown date' : LAST_RUN_FORMAT.format(time);
}

export type LifecycleBadge =
  | { kind: 'production'; version: number | null }
  | { kind: 'needs-attention'; tooltip: string }
  | { kind: 'draft' };

const DIGIT_GROUPING = new Intl.NumberFormat('en-US');

/** The lifecycle badge of an automation; the compile tooltip reads the same in every language. */
export function lifecycleBadge(automation: Pick<AutomationSummary, 'lifecycle' | 'productionVersion' | 'compileErrors'>): LifecycleBadge {
  if (automation.lifecycle === 'production') return { kind: 'production', version: automation.productionVersion };
  if (automation.lifecycle !== 'needs_attention') return { kind: 'draft' };
  const errors = automation.compileErrors;
  const tooltip =
    errors === null
      ? 'Does not compile. Open it to see the error.'
      : `Does not compile: ${DIGIT_GROUPING.format(errors)} ${errors === 1 ? 'error' : 'errors'}. Open it to see them.`;
  return { kind: 'needs-attention', tooltip };
}

/** The new chat that starts an automation in the project. */
export function newAutomationHref(projectId: string): string {
  return `${routePath('newChat')}?${new URLSearchParams({ compose: 'automation', project: projectId }).toString()}`;
}

export function automationHref(projectId: string, automationId: string): string {
  return routePath('projectAutomation', { id: projectId, automationId });
}
