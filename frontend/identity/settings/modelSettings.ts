// The active organization's model policy: the records the server answers, the two requests, and
// the pure rules of the page (which models may be the default, which providers a reader sees, how
// a change forms the enabled list).
import { apiRoute, readJsonBody, requestApiOptionalJson } from '../../platform/api';
import { fieldsOf, isText, readList, requireRecord } from '../../platform/records';

export interface ModelProvider {
  provider: string;
  label: string;
  /** "connected", "not_configured", "unavailable", "error", or another value shown as it stands. */
  status: string;
}

export interface ModelSetting {
  id: string;
  label: string;
  provider: string;
  providerLabel: string;
  enabled: boolean;
  configurable: boolean;
}

export interface ModelSettings {
  canManage: boolean;
  defaultModelId: string;
  providers: ModelProvider[];
  models: ModelSetting[];
}

function readProvider(value: unknown): ModelProvider | null {
  const { provider, label, status } = fieldsOf(value);
  if (!isText(provider)) return null;
  return { provider, label: isText(label) ? label : provider, status: isText(status) ? status : '' };
}

function readModel(value: unknown): ModelSetting | null {
  const { id, label, provider, providerLabel, enabled, configurable } = fieldsOf(value);
  if (!isText(id) || !isText(provider)) return null;
  return {
    id,
    label: isText(label) ? label : id,
    provider,
    providerLabel: isText(providerLabel) ? providerLabel : provider,
    enabled: enabled === true,
    configurable: configurable === true,
  };
}

export function readModelSettings(value: unknown): ModelSettings | null {
  const fields = fieldsOf(value);
  if (!Array.isArray(fields.models)) return null;
  return {
    canManage: fields.canManage === true,
    defaultModelId: isText(fields.defaultModelId) ? fields.defaultModelId : '',
    providers: readList(fields.providers, readProvider),
    models: readList(fields.models, readModel),
  };
}

/** A model policy request that failed; the message is the server's, or a general one. */
export class ModelSettingsRequestError extends Error {
  override readonly name = 'ModelSettingsRequestError';
}

export const MODEL_SETTINGS_FAILED_MESSAGE = 'The settings could not be updated';

async function readModelSettingsError(answer: Response | null): Promise<Error> {
  if (answer === null) return new ModelSettingsRequestError(MODEL_SETTINGS_FAILED_MESSAGE);
  try {
    const { message } = fieldsOf(await readJsonBody(answer));
    if (isText(message) && message.trim() !== '') return new ModelSettingsRequestError(message);
  } catch {
    // A body that is not JSON carries no message.
  }
  return new ModelSettingsRequestError(MODEL_SETTINGS_FAILED_MESSAGE);
}

/** The model settings requests: under the API base with the kit's credentials mode, failing with the server's message. */
export function modelSettingsRequest<T>(options: { method?: string; json?: unknown; signal?: AbortSignal; parse: (value: unknown) => T }): Promise<T> {
  return requestApiOptionalJson(apiRoute('organizations', 'model-settings'), { ...options, readError: readModelSettingsError });
}

export function fetchModelSettings(signal?: AbortSignal): Promise<ModelSettings> {
  return modelSettingsRequest({ signal, parse: requireRecord(readModelSettings) });
}

export function saveModelSettings(enabledModelIds: readonly string[], defaultModelId: string): Promise<unknown> {
  return modelSettingsRequest({ method: 'PUT', json: { enabledModelIds, defaultModelId }, parse: (value) => value });
}

/** The models that may be the default: configurable and in the working enabled set. */
export function defaultModelOptions(settings: ModelSettings, enabled: readonly string[]): ModelSetting[] {
  return settings.models.filter((model) => model.configurable && enabled.includes(model.id));
}

/** Each provider with the models its card lists; a reader sees enabled models only, and no empty card. */
export function providerCards(settings: ModelSettings): { provider: ModelProvider; models: ModelSetting[] }[] {
  return settings.providers
    .map((provider) => ({
      provider,
      models: settings.models.filter((model) => model.provider === provider.provider && (settings.canManage || model.enabled)),
    }))
    .filter((card) => settings.canManage || card.models.length > 0);
}

/** The enabled list after choosing a default: the working set with the default added at its end. */
export function enabledWithDefault(enabled: readonly string[], defaultModelId: string): string[] {
  return enabled.includes(defaultModelId) ? [...enabled] : [...enabled, defaultModelId];
}

/** The enabled list after flipping one model's switch. */
export function enabledWithSwitch(enabled: readonly string[], modelId: string, on: boolean): string[] {
  if (!on) return enabled.filter((id) => id !== modelId);
  return enabled.includes(modelId) ? [...enabled] : [...enabled, modelId];
}

export type ProviderStatusTone = 'success' | 'destructive' | 'warning';

export function providerStatusTone(status: string): ProviderStatusTone {
  if (status === 'connected') return 'success';
  return status === 'error' ? 'destructive' : 'warning';
}
