// The model settings page's workflow: the policy loaded, the working enabled set and default, and
// one change at a time, shown at once, sent, then loaded again so the server's answer wins; a
// refused change brings the previous working state back.
import { useEffect, useEffectEvent, useRef, useState } from 'react';
import { MODEL_SETTINGS_CHANGED_EVENT, dispatchWindowEvent, toast } from '../../platform';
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

export function useModelSettings(texts: ModelSettingsTexts) {
  const [settings, setSettings] = useState<ModelSettings | null>(null);
  const [working, setWorking] = useState<Working>({ enabled: [], defaultModelId: '' });
  const [saving, setSaving] = useState(false);
  const [loadFailed, setLoadFailed] = useState(false);
  const savingNow = useRef(false);
  const mounted = useRef(true);

  /** Shows a loaded policy: its enabled models (in the answer's order) and default become the working ones. */
  const show = (loaded: ModelSettings) => {
    setSettings(loaded);
    setWorking({ enabled: loaded.models.filter((model) => model.enabled).map((model) => model.id), defaultModelId: loaded.defaultModelId });
    setLoadFailed(false);
  };
  const received = useEffectEvent(show);

  useEffect(() => {
    mounted.current = true;
    const controller = new AbortController();
    fetchModelSettings(controller.signal).then(
      (loaded) => {
        if (!controller.signal.aborted) received(loaded);
      },
      () => {
        // The settings already shown stay; the alert says the load failed.
        if (!controller.signal.aborted) setLoadFailed(true);
      },
    );
    return () => {
      mounted.current = false;
      controller.abort();
    };
  }, []);

  /** Loads the policy again after a change; a failure shows the load alert and keeps what is shown. */
  const reload = async () => {
    try {
      const loaded = await fetchModelSettings();
      if (mounted.current) show(loaded);
    } catch {
      if (mounted.current) setLoadFailed(true);
    }
  };

  const apply = async (next: Working, title: string) => {
    if (savingNow.current || settings?.canManage !== true) return;
    savingNow.current = true;
    const previous = working;
    setWorking(next);
    setSaving(true);
    setLoadFailed(false);
    try {
      await saveModelSettings(next.enabled, next.defaultModelId);
      await reload();
      toast.success(title, texts.applied);
      dispatchWindowEvent(MODEL_SETTINGS_CHANGED_EVENT);
    } catch (failure) {
      if (mounted.current) setWorking(previous);
      toast.error(texts.notUpdated, failure instanceof Error && failure.message !== '' ? failure.message : texts.updateFailed);
    } finally {
      savingNow.current = false;
      if (mounted.current) setSaving(false);
    }
  };

  return { settings, working, saving, loadFailed, apply };
}
