// The agents' kind of surface in the project workspace: one project agent ("agent:<id>"). One
// panel shows whichever agent tab is active; it loads on demand.
import { Bot } from 'lucide-react';
import { PROJECT_RESOURCES_RETRY_GROUP, identifierOf, isUuid, type SurfaceKindDefinition } from '../../workspace/contracts';
import { fetchProjectAgents, type AgentSummary } from '../catalog/agentsClient';
import { AGENTS_UI_ENABLED } from './agentsUi';

export const AGENT_KIND = 'agent';

export const agentSurfaceKind: SurfaceKindDefinition<AgentSummary> = {
  kind: AGENT_KIND,
  parse: (ref) => {
    const id = identifierOf(AGENT_KIND, ref);
    return isUuid(id) ? id : null;
  },
  ref: (id) => `${AGENT_KIND}:${id}`,
  icon: Bot,
  label: (t, known) => known ?? t('surfaces.workspace.agent'),
  storage: { ids: 'openAgentIds', labels: 'agentLabels' },
  panel: { load: () => import('./agentSurfacePanels').then((module) => module.AgentSurfacePanel), shared: true, testId: 'contextual-agent-panel' },
  inventory: {
    key: (projectId) => `project:${projectId}:agents`,
    load: (projectId) => fetchProjectAgents(projectId),
    retryGroup: PROJECT_RESOURCES_RETRY_GROUP,
    // The agents have no cached list of their own to drop: their server changes reload the lists.
    serverChanges: { kind: 'agents', onChange: (_projectId, reload) => reload() },
    entry: (agent) => ({ id: agent.id, itemId: agent.id, name: agent.name, label: agent.name, searchText: agent.name }),
  },
  picker: { category: 'agents', order: 40, title: (t) => t('surfaces.picker.agents') },
  menu: {
    title: (t) => t('surfaces.menus.agents'),
    loading: (t) => t('surfaces.menus.loadingAgents'),
    failed: (t) => t('surfaces.menus.agentsFailed'),
    retryLabel: (t) => t('surfaces.menus.retryAppsAndAgents'),
    empty: (t) => t('surfaces.menus.noAgents'),
  },
  isOffered: AGENTS_UI_ENABLED,
  activeWhenNamed: true,
  closeFallback: { group: 'working', order: 20 },
  // An agent's closed tab never gives way to the automation map.
  afterClose: { groups: ['working'] },
  route: { label: 'Agent' },
};
