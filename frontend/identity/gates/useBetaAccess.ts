// The closed-beta access gate's workflow: the access state loaded per revision (a newer load aborts
// the older; a failure keeps the state shown and sets the error flag), the revision moved by the
// buttons, window focus, a successful request and the polling of a pending application; one
// application or withdrawal at a time; the application form, filled from the first state only.
import { useCallback, useEffect, useRef, useState } from 'react';
import { createLatestLoad, followPageReloads } from '../../platform/cache';
import { fetchAccessState, submitBetaApplication, withdrawBetaApplication, type AccessState } from './accessState';
import { checkBetaApplication } from './betaApplicationForm';
import {
  EMPTY_APPLICATION_FORM,
  PENDING_POLLS_PER_APPLICATION,
  PENDING_POLL_INTERVAL_MS,
  applicationFormValues,
  pendingApplicationKey,
  type ApplicationFormValues,
} from './betaAccessView';

export interface BetaAccess {
  /** The last good state; null until one loaded. */
  access: AccessState | null;
  /** The error flag: a load, a request or the form's check failed. */
  failed: boolean;
  /** Counts the failures of the user's own actions (not of loads), so that the gate can show each one. */
  actionFailures: number;
  /** An application or withdrawal is running. */
  requestBusy: boolean;
  editing: boolean;
  withdrawOpen: boolean;
  form: ApplicationFormValues;
  /** Loads the state again. */
  reload: () => void;
  /** The form's values as the user changes them. */
  changeForm: (change: Partial<ApplicationFormValues>) => void;
  /** Sets the error flag for a failed action of the gate itself. */
  fail: () => void;
  startEditing: () => void;
  stopEditing: () => void;
  openWithdraw: () => void;
  closeWithdraw: () => void;
  /** Checks the form and, when it passes, sends it; a failed check sends nothing. */
  apply: () => void;
  withdraw: () => void;
}

export function useBetaAccess(): BetaAccess {
  const [revision, setRevision] = useState(0);
  const [access, setAccess] = useState<AccessState | null>(null);
  const [failed, setFailed] = useState(false);
  const [actionFailures, setActionFailures] = useState(0);
  // Counts settled loads, so that polling waits again after each one, good or failed.
  const [settledLoads, setSettledLoads] = useState(0);
  const [requestBusy, setRequestBusy] = useState(false);
  const [editing, setEditing] = useState(false);
  const [withdrawOpen, setWithdrawOpen] = useState(false);
  const [form, setForm] = useState<ApplicationFormValues>(EMPTY_APPLICATION_FORM);
  const formFilled = useRef(false);
  const requestRunning = useRef(false);
  const pollsByApplication = useRef(new Map<string, number>());
  const mounted = useRef(true);

  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);

  const reload = useCallback(() => setRevision((value) => value + 1), []);
  const failAction = () => {
    setFailed(true);
    setActionFailures((value) => value + 1);
  };

  // Not a resource: each read sends the gate's own revision counter in its query, and the pending
  // polling is capped per application.
  useEffect(() => {
    const latest = createLatestLoad<AccessState>({
      load: (signal) => fetchAccessState(revision, signal),
      take: (state) => {
        setAccess(state);
        setFailed(false);
        setSettledLoads((value) => value + 1);
        // Only the first state fills the form; later ones never overwrite what the user typed.
        if (!formFilled.current) {
          formFilled.current = true;
          setForm(applicationFormValues(state.request));
        }
      },
      fail: () => {
        setFailed(true);
        setSettledLoads((value) => value + 1);
      },
    });
    void latest.run();
    return () => latest.drop();
  }, [revision]);

  // The access may have changed while the user was elsewhere.
  useEffect(() => followPageReloads({ focus: reload }), [reload]);

  const pendingKey = pendingApplicationKey(access);
  useEffect(() => {
    if (pendingKey === null) return undefined;
    const polled = pollsByApplication.current.get(pendingKey) ?? 0;
    if (polled >= PENDING_POLLS_PER_APPLICATION) return undefined;
    const timer = window.setTimeout(() => {
      pollsByApplication.current.set(pendingKey, polled + 1);
      reload();
    }, PENDING_POLL_INTERVAL_MS);
    return () => window.clearTimeout(timer);
  }, [pendingKey, settledLoads, reload]);

  const runRequest = (send: () => Promise<void>) => {
    requestRunning.current = true;
    setRequestBusy(true);
    setFailed(false);
    void send()
      .then(
        () => {
          if (!mounted.current) return;
          setEditing(false);
          setWithdrawOpen(false);
          reload();
        },
        () => {
          if (mounted.current) failAction();
        },
      )
      .finally(() => {
        requestRunning.current = false;
        if (mounted.current) setRequestBusy(false);
      });
  };

  const apply = () => {
    if (requestRunning.current) return;
    const check = checkBetaApplication(form);
    if (!check.ok) {
      failAction();
      return;
    }
    runRequest(() => submitBetaApplication(check.form));
  };

  const withdraw = () => {
    if (requestRunning.current) return;
    runRequest(withdrawBetaApplication);
  };

  return {
    access,
    failed,
    actionFailures,
    requestBusy,
    editing,
    withdrawOpen,
    form,
    reload,
    changeForm: (change) => setForm((current) => ({ ...current, ...change })),
    fail: failAction,
    startEditing: () => setEditing(true),
    stopEditing: () => setEditing(false),
    openWithdraw: () => setWithdrawOpen(true),
    closeWithdraw: () => {
      if (!requestRunning.current) setWithdrawOpen(false);
    },
    apply,
    withdraw,
  };
}
