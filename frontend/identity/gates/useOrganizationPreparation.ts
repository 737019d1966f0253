// The preparation gate's workflow: polling until the organization is ready (a growing pause after
// failures, at most 40 reads, stopped for good by a refusal that means the user may not see it),
// and "Try again", which asks the server to prepare the organization again and starts a new chain.
// The gate holds the organization's invalidation stream while it stands (the organization gate
// opened it already, as soon as the session named the organization, and this hold takes over), and
// a ready organization's page shows once the stream is open (or a short wait has passed), so that
// the page's own first reads start after it. A refusal that stops the polling for good closes it,
// and a new preparation after "Try again" opens it again.
import { useCallback, useEffect, useRef, useState } from 'react';
import { holdOrganizationEvents, organizationEventsOpened } from '../../platform/events';
import {
  PREPARATION_MAX_ATTEMPTS,
  fetchOrganizationPreparation,
  isFinalPreparationFailure,
  preparationDelayMs,
  requestOrganizationPreparation,
  type OrganizationPreparation,
} from './organizationPreparation';

export interface OrganizationPreparationView {
  ready: boolean;
  failed: boolean;
  retrying: boolean;
  retry: () => void;
}

export function useOrganizationPreparation(organizationId: string): OrganizationPreparationView {
  const [ready, setReady] = useState(false);
  const [failed, setFailed] = useState(false);
  const [revision, setRevision] = useState(0);
  const [retrying, setRetrying] = useState(false);
  // The chain (organization and revision) that a final refusal stopped.
  const [refusedChain, setRefusedChain] = useState<string | null>(null);
  const refused = refusedChain === `${organizationId}:${String(revision)}`;
  const retryRunning = useRef(false);
  const mounted = useRef(true);

  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);

  useEffect(() => (refused ? undefined : holdOrganizationEvents()), [organizationId, refused]);

  // The first read of a chain is kept for its organization and revision, so that the effect run
  // again for the same ones (as in strict mode) takes it instead of reading a second time.
  const firstRead = useRef<{ key: string; read: Promise<OrganizationPreparation> } | null>(null);

  // One chain of reads per revision; a new revision cancels the old chain and its timer.
  useEffect(() => {
    const key = `${organizationId}:${String(revision)}`;
    if (firstRead.current?.key !== key) firstRead.current = { key, read: fetchOrganizationPreparation(organizationId, revision) };
    const first = firstRead.current.read;
    const controller = new AbortController();
    let timer: ReturnType<typeof setTimeout> | undefined;
    let attempts = 0;
    let failures = 0;
    const stopped = () => controller.signal.aborted;

    const attempt = async (): Promise<void> => {
      const read = attempts === 0 ? first : fetchOrganizationPreparation(organizationId, revision, controller.signal);
      attempts += 1;
      try {
        const preparation = await read;
        if (preparation.ready) await organizationEventsOpened();
        if (stopped()) return;
        setReady(preparation.ready);
        setFailed(false);
        failures = 0;
        if (preparation.ready) return;
      } catch (error) {
        if (stopped()) return;
        setFailed(true);
        if (isFinalPreparationFailure(error)) {
          setRefusedChain(key);
          return;
        }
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
