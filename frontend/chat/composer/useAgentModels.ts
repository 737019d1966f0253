// The model catalog the composer offers ("agent/models"): loaded when a view opens and again on
// the model settings' change, an organization change, the network's return and the window's
// focus; a failed load is tried again after 1 s, doubling to 30 s. Also the member's default
// reasoning effort.
import { useEffect, useRef } from 'react';
import { apiRoute, requestApiAnswer, requestFailed } from '../../platform/api';
import { NO_ARGUMENTS, defineResource, useResource, type NoArguments } from '../../platform/cache';
import { MODEL_SETTINGS_CHANGED_EVENT } from '../../platform/events';
import { fieldsOf, isFilledText, isText } from '../../platform/records';
import { useAuthSession } from '../../identity';

export interface AgentModel {
  id: string;
  label: string;
  provider: string;
  /** "staff" marks a model offered to staff only. */
  audience?: string;
}

export interface AgentModelCatalog {
  defaultModelId: string;
  models: AgentModel[];
}

export type AgentModelCatalogState = AgentModelCatalog | 'error' | null;

export const INVALID_CATALOG_TEXT = 'invalid model catalog response';

function readModel(value: unknown): AgentModel | null {
  const { id, label, name, provider, audience } = fieldsOf(value);
  if (!isFilledText(id) || !isText(provider)) return null;
  const shown = isText(label) ? label : isText(name) ? name : id;
  return { id, label: shown, provider, ...(isText(audience) ? { audience } : {}) };
}

/** The catalog of an answer; throws unless the default model is among the models. */
export function readAgentModelCatalog(value: unknown): AgentModelCatalog {
  const { defaultModelId, models } = fieldsOf(value);
  if (!isText(defaultModelId) || !Array.isArray(models)) throw new Error(INVALID_CATALOG_TEXT);
  const list = models.map(readModel).filter((model): model is AgentModel => model !== null);
  if (!list.some((model) => model.id === defaultModelId)) throw new Error(INVALID_CATALOG_TEXT);
  return { defaultModelId, models: list };
}

export async function fetchModelCatalog(signal?: AbortSignal): Promise<AgentModelCatalog> {
  const answer = await requestApiAnswer(apiRoute('agent', 'models'), {
    headers: { Accept: 'application/json' },
    readError: requestFailed('model catalog'),
    ...(signal ? { signal } : {}),
  });
  return readAgentModelCatalog(await answer.json().catch(() => null));
}

const RETRY_BASE_MS = 1000;
const RETRY_MAX_MS = 30_000;
const MAX_RETRY_EXPONENT = 5;

/** The wait before the retry after `retries` earlier ones: 1, 2, 4, 8, 16, then 30 s. */
export function modelCatalogRetryDelay(retries: number): number {
  return Math.min(RETRY_BASE_MS * 2 ** Math.min(retries, MAX_RETRY_EXPONENT), RETRY_MAX_MS);
}

/** The catalog for every view: loaded on each view's opening, and again on these page events. */
export const MODEL_CATALOG_RESOURCE = defineResource<NoArguments, AgentModelCatalog>({
  key: () => 'agent:models',
  load: (_arguments, signal) => fetchModelCatalog(signal),
  revalidate: true,
  invalidatedBy: { events: [MODEL_SETTINGS_CHANGED_EVENT, 'online', 'focus'] },
});

/**
 * The catalog, null while it loads, "error" when its last load failed (also a reload of a catalog
 * shown before); a failed load is tried again after a growing wait.
 */
export function useAgentModels(): AgentModelCatalogState {
  const { state, reload } = useResource(MODEL_CATALOG_RESOURCE, NO_ARGUMENTS);
  const retries = useRef(0);
  const failed = state.status === 'error' || (state.status === 'ready' && state.refreshError !== null);
  useEffect(() => {
    if (state.status === 'loading' || (state.status === 'ready' && state.refreshing)) return undefined;
    if (!failed) {
      retries.current = 0;
      return undefined;
    }
    const timer = setTimeout(() => {
      retries.current = Math.min(retries.current + 1, MAX_RETRY_EXPONENT);
      void reload();
    }, modelCatalogRetryDelay(retries.current));
    return () => clearTimeout(timer);
  }, [state, failed, reload]);
  if (failed) return 'error';
  return state.status === 'ready' ? state.data : null;
}

/** The member's default effort, or null when none is set. */
export function useDefaultEffort(): string | null {
  const { data } = useAuthSession();
  return data?.user.defaultEffort ?? null;
}
