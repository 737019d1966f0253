// What a project chat's message may name after an at sign and have sent with the turn: the nodes
// of the project's automation integrations, then the project's Apps. The nodes are read once per
// project (again when the project's automations change), the Apps as the workspace keeps them. A
// list that cannot be read counts as empty, so the other one still serves.
import { useMemo } from 'react';
import { apiRoute, requestApiJson, requestFailed } from '../../platform/api';
import { defineResource, pageEventFor, useResource, type ResourceView } from '../../platform/cache';
import { AUTOMATIONS_CHANGED_EVENT, PROJECT_APPS_CHANGED_EVENT } from '../../platform/events';
import { fieldsOf, isText, readList } from '../../platform/records';
import { fetchProjectApps, type AppSummary } from '../../apps/contracts';
import type { MentionEntity } from '../runtime/threadSlots';

function readMentionNode(value: unknown): MentionEntity | null {
  const fields = fieldsOf(value);
  return isText(fields.id) && fields.id !== '' && isText(fields.name) && fields.name !== '' ? { type: 'node', id: fields.id, name: fields.name } : null;
}

/** The project's nodes a message may mention, as entities of type "node". */
export async function fetchMentionNodes(projectId: string, signal?: AbortSignal): Promise<MentionEntity[]> {
  return requestApiJson(apiRoute('projects', projectId, 'automation-integrations', 'mentions'), {
    signal,
    readError: requestFailed('mention nodes'),
    parse: (body) => readList(fieldsOf(body).nodes, readMentionNode),
  });
}

const MENTION_NODES = defineResource<string, MentionEntity[]>({
  key: (projectId) => `project:${projectId}:mention-nodes`,
  load: (projectId, signal) => fetchMentionNodes(projectId, signal),
  invalidatedBy: { events: [pageEventFor(AUTOMATIONS_CHANGED_EVENT, (projectId: string, event) => event.detail.projectId === projectId)] },
});

// The workspace keeps the project's Apps under this key too, so an open workspace has read them
// already. The load is not aborted with this view: another may be waiting for the same answer.
const PROJECT_APPS = defineResource<string, AppSummary[]>({
  key: (projectId) => `project:${projectId}:apps`,
  load: (projectId) => fetchProjectApps(projectId),
  invalidatedBy: {
    events: [pageEventFor(PROJECT_APPS_CHANGED_EVENT, (projectId: string, event) => event.detail.projectId === '' || event.detail.projectId === projectId)],
  },
});

const dataOf = <Value>({ state }: ResourceView<Value>): Value | null => (state.status === 'ready' ? state.data : null);

const NO_ENTITIES: readonly MentionEntity[] = Object.freeze([]);

/** The nodes followed by the Apps, each App as an entity of type "app". */
export function projectMentionEntities(nodes: readonly MentionEntity[] | null, apps: readonly AppSummary[] | null): readonly MentionEntity[] {
  const appEntities = (apps ?? []).map((app): MentionEntity => ({ type: 'app', id: app.id, name: app.name }));
  return (nodes ?? []).length + appEntities.length === 0 ? NO_ENTITIES : [...(nodes ?? []), ...appEntities];
}

/** The project's mention entities, the same list while neither source changes; none while they load. */
export function useProjectMentionEntities(projectId: string): readonly MentionEntity[] {
  const nodes = dataOf(useResource(MENTION_NODES, projectId));
  const apps = dataOf(useResource(PROJECT_APPS, projectId));
  return useMemo(() => projectMentionEntities(nodes, apps), [nodes, apps]);
}
