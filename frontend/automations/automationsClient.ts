// The project automations list as the other subsystems read it: the summary of each automation,
// read leniently (an entry without an id or a name is skipped, a field of the wrong type left out).
import { apiRoute, requestApiJson, requestFailed } from '../platform/api';
import { fieldsOf, isText, readList } from '../platform/records';

export interface AutomationSummary {
  id: string;
  name: string;
  description: string;
  lastRun: { startedAt: string } | null;
  nodeCount: number | null;
  /** "production", "needs_attention" or another state the server names. */
  lifecycle: string;
  productionVersion: number | null;
  compileErrors: number | null;
  /** False for a paused automation. */
  enabled: boolean;
}

const numberOrNull = (value: unknown): number | null => (typeof value === 'number' && Number.isFinite(value) ? value : null);

export function readAutomationSummary(value: unknown): AutomationSummary | null {
  const fields = fieldsOf(value);
  if (!isText(fields.id) || fields.id === '' || !isText(fields.name)) return null;
  const lastRun = fieldsOf(fields.lastRun);
  return {
    id: fields.id,
    name: fields.name,
    description: isText(fields.description) ? fields.description : '',
    lastRun: isText(lastRun.startedAt) ? { startedAt: lastRun.startedAt } : null,
    nodeCount: numberOrNull(fields.nodeCount),
    lifecycle: isText(fields.lifecycle) ? fields.lifecycle : '',
    productionVersion: numberOrNull(fields.productionVersion),
    compileErrors: Array.isArray(fields.compileErrors) ? fields.compileErrors.length : numberOrNull(fields.compileErrors),
    enabled: fields.enabled !== false,
  };
}

/** The resource cache's key of a project's automation list. */
export function projectAutomationsKey(projectId: string): string {
  return `project:${projectId}:automations`;
}

/** The project's automations; a refused answer and one that is not a list fail with fixed texts. */
export async function fetchProjectAutomations(projectId: string, signal?: AbortSignal): Promise<AutomationSummary[]> {
  const value = await requestApiJson(apiRoute('projects', projectId, 'automations'), {
    signal,
    readError: requestFailed('automations'),
    parse: (body) => body,
  });
  if (!Array.isArray(value)) throw new Error('invalid automations response');
  return readList(value, readAutomationSummary);
}
