// The preparation gate's workflow: polling until the organization is ready (a growing pause after
// failures, at most 40 reads, stopped for good by a refusal that means the user may not see it),
// and "Try again", which asks the server to prepare the organization again and starts a new chain.
import { useCallback, useEffect, useRef, useState } from 'react';
import {
  PREPARATION_MAX_ATTEMPTS,
  earlyPreparationAnswer,
  fetchOrganizationPreparation,
  isFinalPreparationFailure,
  preparationDelayMs,
  requestOrganizationPreparation,
  takeEarlyPreparationRead,
} from './organizationPreparation';

export interface OrganizationPreparationView {
  ready: boolean;
  failed: boolean;
  retrying: boolean;
  retry: () => void;
}

export function useOrganizationPreparation(organizationId: string): OrganizationPreparationView {
  // An answer read while the loading screen showed lets the page show at once.
  const [ready, setReady] = useState(() => earlyPreparationAnswer(organizationId)?.ready ?? false);
  // The gate may render hidden behind the loading screen before that answer comes; the render
  // that shows it takes the answer, so the page shows without the preparing screen between.
  if (!ready && earlyPreparationAnswer(organizationId)?.ready === true) setReady(true);
  const [failed, setFailed] = useState(false);
  const [revision, setRevision] = useState(0);
  const [retrying, setRetrying] = useState(false);
  const retryRunning = useRef(false);
  const mounted = useRef(true);

  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);

  // One chain of reads per revision; a new revision cancels the old chain and its timer.
  useEffect(() => {
    const controller = new AbortController();
    let timer: ReturnType<typeof setTimeout> | undefined;
    let attempts = 0;
    let failures = 0;
    const stopped = () => controller.signal.aborted;

    const attempt = async (): Promise<void> => {
      // The first read of the first chain may have started while the loading screen showed.
      const early = attempts === 0 && revision === 0 ? takeEarlyPreparationRead(organizationId) : null;
      attempts += 1;
      try {
        const preparation = await (early ?? fetchOrganizationPreparation(organizationId, revision, controller.signal));
        if (stopped()) return;
        setReady(preparation.ready);
        setFailed(false);
        failures = 0;
        if (preparation.ready) return;
      } catch (error) {
        if (stopped()) return;
        setFailed(true);
        if (isFinalPreparationFailure(error)) return;
        failures += 1;
      }
      if (attempts >= PREPARATION_MAX_ATTEMPTS) {
        setFailed(true);
        return;
      }
      timer = setTimeout(() => void attempt(), preparationDelayMs(failures));
    };

    void attempt();
    return () => {
      controller.abort();
      clearTimeout(timer);
    };
  }, [organizationId, revision]);

  const retry = useCallback(() => {
    if (retryRunning.current) return;
    retryRunning.current = true;
    setRetrying(true);
    void requestOrganizationPreparation(organizationId)
      .then(
        (preparation) => {
          if (!mounted.current) return;
          setReady(preparation.ready);
          setFailed(false);
          setRevision((value) => value + 1);
        },
        () => {
          if (mounted.current) setFailed(true);
        },
      )
      .finally(() => {
        retryRunning.current = false;
        if (mounted.current) setRetrying(false);
      });
  }, [organizationId]);

  return { ready, failed, retrying, retry };
}
