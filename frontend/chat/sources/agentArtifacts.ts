// The agents resolved for the organization or for one project, as the composer's "@" menu offers
// them: of the answer's groups, the artifacts of kind "agent".
import { apiRoute, requestApiJson, requestFailed } from '../../platform/api';
import { fieldsOf, isFilledText } from '../../platform/records';

export interface AgentArtifact {
  artifactId: string;
  name: string;
}

function readAgentArtifacts(value: unknown): AgentArtifact[] {
  if (!Array.isArray(value)) return [];
  const agents: AgentArtifact[] = [];
  for (const group of value as unknown[]) {
    const artifacts = fieldsOf(group).artifacts;
    if (!Array.isArray(artifacts)) continue;
    for (const artifact of artifacts as unknown[]) {
      const fields = fieldsOf(artifact);
      if (fields.kind === 'agent' && isFilledText(fields.artifactId) && isFilledText(fields.name)) agents.push({ artifactId: fields.artifactId, name: fields.name });
    }
  }
  return agents;
}

/** Fails with "agent artifacts request failed: <status>"; an answer that is not a list gives no agents. */
export function fetchAgentArtifacts(projectId?: string | null, signal?: AbortSignal): Promise<AgentArtifact[]> {
  const url = apiRoute('agent-artifacts', 'resolved');
  const query = projectId ? `?${new URLSearchParams({ projectId }).toString()}` : '';
  return requestApiJson(url + query, { signal, readError: requestFailed('agent artifacts'), parse: readAgentArtifacts });
}
