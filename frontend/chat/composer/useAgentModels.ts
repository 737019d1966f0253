// The model catalog the composer offers ("agent/models"): loaded when a view opens and again on
// the model settings' change, an organization change, the network's return and the window's
// focus; a failed load is tried again after 1 s, doubling to 30 s. Also the member's default
// reasoning effort.
import { useEffect, useState } from 'react';
import {
  MODEL_SETTINGS_CHANGED_EVENT,
  ORGANIZATION_CHANGED_EVENT,
  apiRoute,
  fieldsOf,
  isFilledText,
  isText,
  requestApiAnswer,
  requestFailed,
} from '../../platform';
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

export const MODEL_CATALOG_RELOAD_EVENTS = [MODEL_SETTINGS_CHANGED_EVENT, ORGANIZATION_CHANGED_EVENT, 'online', 'focus'] as const;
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

/** The catalog, null while it loads, "error" when it could not be read (tried again later). */
export function useAgentModels(load: (signal: AbortSignal) => Promise<AgentModelCatalog> = fetchModelCatalog): AgentModelCatalogState {
  const [catalog, setCatalog] = useState<AgentModelCatalogState>(null);
  useEffect(() => {
    let running: AbortController | null = null;
    let retryTimer: ReturnType<typeof setTimeout> | null = null;
    let retries = 0;
    const stop = () => {
      running?.abort();
      if (retryTimer !== null) clearTimeout(retryTimer);
      retryTimer = null;
    };
    const start = () => {
      stop();
      const controller = new AbortController();
      running = controller;
      load(controller.signal).then(
        (loaded) => {
          if (controller.signal.aborted) return;
          retries = 0;
          setCatalog(loaded);
        },
        () => {
          if (controller.signal.aborted) return;
          setCatalog('error');
          retryTimer = setTimeout(start, modelCatalogRetryDelay(retries));
          retries = Math.min(retries + 1, MAX_RETRY_EXPONENT);
        },
      );
    };
    start();
    for (const type of MODEL_CATALOG_RELOAD_EVENTS) window.addEventListener(type, start);
    return () => {
      for (const type of MODEL_CATALOG_RELOAD_EVENTS) window.removeEventListener(type, start);
      stop();
    };
  }, [load]);
  return catalog;
}

/** The member's default effort, or null when none is set. */
export function useDefaultEffort(): string | null {
  const { data } = useAuthSession();
  return data?.user.defaultEffort ?? null;
}
