// The shared-apps policy card's workflow: the policy loaded for the organization, one save at a
// time, and a failed save that keeps the stored policy and says why.
import { useCallback, useRef, useState } from 'react';
import { useAbortableLoad } from '../../platform/api';
import { toast } from '../../platform/ui';
import { AppsRequestError } from '../../apps/contracts';
import { fetchAppSharingPolicy, saveAppSharingPolicy, type AppSharingPolicy } from './appSharingPolicy';

export interface AppSharingPolicyTexts {
  enabled: string;
  disabled: string;
  couldNotSave: string;
  notUpdated: string;
}

export interface AppSharingPolicyView {
  policy: AppSharingPolicy | null;
  saving: boolean;
  loadFailed: boolean;
  /** The last save's failure text, until the next save starts. */
  saveError: string | null;
  setAllowPublicLinks: (allow: boolean) => void;
}

export function useAppSharingPolicy(organizationId: string | null, texts: AppSharingPolicyTexts): AppSharingPolicyView {
  const { state } = useAbortableLoad(organizationId, (signal) => fetchAppSharingPolicy(signal));
  // The answer of the last save, for the organization it was made in.
  const [saved, setSaved] = useState<{ organizationId: string; policy: AppSharingPolicy } | null>(null);
  const [saving, setSaving] = useState(false);
  const [saveError, setSaveError] = useState<string | null>(null);
  const [loadFailureCleared, setLoadFailureCleared] = useState(false);
  const savingRef = useRef(false);

  const loaded = state.status === 'ready' ? state.data : null;
  const policy = saved !== null && saved.organizationId === organizationId ? saved.policy : loaded;
  const loadFailed = state.status === 'error' && !loadFailureCleared;

  const setAllowPublicLinks = useCallback(
    (allow: boolean) => {
      if (savingRef.current || organizationId === null || !policy?.canManage) return;
      savingRef.current = true;
      setSaving(true);
      setSaveError(null);
      setLoadFailureCleared(true);
      saveAppSharingPolicy(allow)
        .then((answer) => {
          setSaved({ organizationId, policy: answer });
          toast.success(answer.allowPublicLinks ? texts.enabled : texts.disabled);
        })
        .catch((failure: unknown) => {
          // The Apps endpoints' refusal carries the server's message; no answer at all has none to show.
          const message = failure instanceof AppsRequestError ? failure.message : texts.couldNotSave;
          setSaveError(message);
          toast.error(texts.notUpdated, message);
        })
        .finally(() => {
          savingRef.current = false;
          setSaving(false);
        });
    },
    [organizationId, policy, texts],
  );

  return { policy, saving, loadFailed, saveError, setAllowPublicLinks };
}
