// The model catalog the composer offers ("agent/models", read once and shared by every view, and
// again when the model settings change) and the member's default reasoning effort.
import {
  MODEL_SETTINGS_CHANGED_EVENT,
  NO_ARGUMENTS,
  apiRoute,
  defineResource,
  fieldsOf,
  isFilledText,
  isText,
  readList,
  requestApiJson,
  useResource,
  type NoArguments,
} from '../../platform';
import { useAuthSession } from '../../identity';

export interface AgentModel {
  id: string;
  provider: string;
  name?: string;
}

export interface AgentModelCatalog {
  defaultModelId: string;
  models: AgentModel[];
}

function readModel(value: unknown): AgentModel | null {
  const { id, provider, name } = fieldsOf(value);
  if (!isFilledText(id) || !isText(provider)) return null;
  return { id, provider, ...(isText(name) ? { name } : {}) };
}

export function readAgentModelCatalog(value: unknown): AgentModelCatalog {
  const { defaultModelId, models } = fieldsOf(value);
  const list = readList(models, readModel);
  return { defaultModelId: isText(defaultModelId) ? defaultModelId : (list[0]?.id ?? ''), models: list };
}

export const AGENT_MODELS_RESOURCE = defineResource<NoArguments, AgentModelCatalog>({
  key: () => 'agent:models',
  load: (_arguments, signal) => requestApiJson(apiRoute('agent', 'models'), { signal, parse: readAgentModelCatalog }),
  staleTimeMs: 5 * 60_000,
  invalidatedBy: { events: [MODEL_SETTINGS_CHANGED_EVENT] },
});

/** The catalog, null while it loads, "error" when it could not be read. */
export function useAgentModels(): AgentModelCatalog | 'error' | null {
  const { state } = useResource(AGENT_MODELS_RESOURCE, NO_ARGUMENTS);
  if (state.status === 'ready') return state.data;
  return state.status === 'error' ? 'error' : null;
}

/** The member's default effort, or null when none is set. */
export function useDefaultEffort(): string | null {
  const { data } = useAuthSession();
  return data?.user.defaultEffort ?? null;
}
