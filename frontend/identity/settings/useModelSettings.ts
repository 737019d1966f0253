// The model settings page's workflow: the policy, a resource of the organization read anew at each
// view; the working enabled set and default; and one change at a time, shown at once, sent, then
// loaded again so the server's answer wins; a refused change brings the previous working state back.
import { useRef, useState } from 'react';
import { type ApiErrorInfo } from '../../platform/api';
import { NO_ARGUMENTS, defineResource, useResource, type NoArguments } from '../../platform/cache';
import { MODEL_SETTINGS_CHANGED_EVENT, dispatchWindowEvent } from '../../platform/events';
import { toast } from '../../platform/ui';
import { fetchModelSettings, saveModelSettings, type ModelSettings } from './modelSettings';

export interface ModelSettingsTexts {
  applied: string;
  notUpdated: string;
  updateFailed: string;
}

interface Working {
  enabled: readonly string[];
  defaultModelId: string;
}

const MODEL_SETTINGS_RESOURCE = defineResource<NoArguments, ModelSettings>({
  key: () => 'organization:model-settings',
  load: (_arguments, signal) => fetchModelSettings(signal),
  staleTimeMs: 0,
});

const NOTHING_WORKING: Working = { enabled: [], defaultModelId: '' };

/** The working state of a loaded policy: its enabled models (in the answer's order) and default. */
function workingOf(settings: ModelSettings | null): Working {
  if (settings === null) return NOTHING_WORKING;
  return { enabled: settings.models.filter((model) => model.enabled).map((model) => model.id), defaultModelId: settings.defaultModelId };
}

/**
 * A change shown over the policy it was made on, until the policy loaded after it answers; a load
 * that fails keeps the change shown over the policy shown before.
 */
interface Change {
  on: ModelSettings | null;
  working: Working;
  reloaded: boolean;
}

export function useModelSettings(texts: ModelSettingsTexts) {
  const { state, reload } = useResource(MODEL_SETTINGS_RESOURCE, NO_ARGUMENTS);
  const [change, setChange] = useState<Change | null>(null);
  const [saving, setSaving] = useState(false);
  // The failure shown when the last change began: the alert stays away until a later load fails.
  const [hiddenFailure, setHiddenFailure] = useState<ApiErrorInfo | null>(null);
  const savingNow = useRef(false);

  // The settings already shown stay when a reload fails; the alert says the load failed.
  const settings = state.status === 'ready' ? state.data : null;
  const failure = state.status === 'error' ? state.error : state.status === 'ready' ? state.refreshError : null;
  const loadFailed = failure !== null && failure !== hiddenFailure;
  const changeShown = change !== null && change.on === settings && !(change.reloaded && failure === null);
  const working = changeShown ? change.working : workingOf(settings);

  const apply = async (next: Working, title: string) => {
    if (savingNow.current || settings?.canManage !== true) return;
    savingNow.current = true;
    const previous = change;
    const made: Change = { on: settings, working: next, reloaded: false };
    setChange(made);
    setSaving(true);
    setHiddenFailure(failure);
    try {
      await saveModelSettings(next.enabled, next.defaultModelId);
      await reload();
      setChange((current) => (current === made ? { ...made, reloaded: true } : current));
      toast.success(title, texts.applied);
      dispatchWindowEvent(MODEL_SETTINGS_CHANGED_EVENT);
    } catch (refused) {
      setChange(previous);
      toast.error(texts.notUpdated, refused instanceof Error && refused.message !== '' ? refused.message : texts.updateFailed);
    } finally {
      savingNow.current = false;
      setSaving(false);
    }
  };

  return { settings, working, saving, loadFailed, apply };
}
