// The agents of a project, as the workspace lists them.
import { apiRoute, requestApiJson, requestFailed } from '../../platform/api';
import { fieldsOf, isText, readList } from '../../platform/records';

export interface AgentSummary {
  id: string;
  name: string;
}

export function readAgentSummary(value: unknown): AgentSummary | null {
  const fields = fieldsOf(value);
  if (!isText(fields.id) || fields.id === '' || !isText(fields.name)) return null;
  return { id: fields.id, name: fields.name };
}

/** The project's agents; an answer that is not a list gives none. */
export async function fetchProjectAgents(projectId: string, signal?: AbortSignal): Promise<AgentSummary[]> {
  const value = await requestApiJson(apiRoute('projects', projectId, 'agents'), {
    signal,
    readError: requestFailed('project agents'),
    parse: (body) => body,
  });
  return readList(value, readAgentSummary);
}
