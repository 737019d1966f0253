// Holds the pages of an organization until the server reports its resources ready, polling with
// a growing pause after failures; "Try again" asks the server to prepare it again (it never
// creates another organization).
import { useEffect, useRef, useState, type ReactNode } from 'react';
import { BrandMark, Button, apiCredentialsMode, apiRoute, useTexts, withCorrelationId } from '../../platform';
import { GateError } from './GateCard';

export const PREPARATION_MAX_ATTEMPTS = 40;

/** The pause before the next read: 3 s doubled per consecutive failure, at most 30 s. */
export function preparationDelayMs(failures: number): number {
  return Math.min(3_000 * 2 ** failures, 30_000);
}

/** Answers that stop the polling: the user may not see this organization. */
const FINAL_STATUSES = new Set([401, 403, 404]);

function readPreparation(body: unknown): { ready: boolean } | null {
  if (typeof body !== 'object' || body === null) return null;
  const { ready } = body as { ready?: unknown };
  return typeof ready === 'boolean' ? { ready } : null;
}

function preparationAddress(organizationId: string, revision?: number): string {
  const path = apiRoute('access', 'organizations', organizationId, 'preparation');
  return revision === undefined ? path : `${path}?revision=${revision}`;
}

export interface OrganizationPreparationGateProps {
  organizationId: string;
  children: ReactNode;
}

export function OrganizationPreparationGate({ organizationId, children }: OrganizationPreparationGateProps) {
  const { t } = useTexts('auth');
  const [ready, setReady] = useState(false);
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

  useEffect(() => {
    const controller = new AbortController();
    let timer: ReturnType<typeof setTimeout> | undefined;
    let attempts = 0;
    let failures = 0;
    // Read through a function: the signal changes across awaits.
    const stopped = () => controller.signal.aborted;

    const attempt = async (): Promise<void> => {
      attempts += 1;
      try {
        const response = await fetch(preparationAddress(organizationId, revision), {
          credentials: apiCredentialsMode(),
          headers: withCorrelationId(),
          signal: controller.signal,
        });
        if (stopped()) return;
        if (FINAL_STATUSES.has(response.status)) {
          setFailed(true);
          return;
        }
        const state = response.ok ? readPreparation(await response.json().catch(() => null)) : null;
        if (stopped()) return;
        if (state === null) {
          setFailed(true);
          failures += 1;
        } else {
          setReady(state.ready);
          setFailed(false);
          failures = 0;
          if (state.ready) return;
        }
      } catch {
        if (stopped()) return;
        setFailed(true);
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

  const retry = async () => {
    if (retryRunning.current) return;
    retryRunning.current = true;
    setRetrying(true);
    try {
      const response = await fetch(preparationAddress(organizationId), {
        method: 'POST',
        credentials: apiCredentialsMode(),
        headers: withCorrelationId({ 'Content-Type': 'application/json' }),
        body: '{}',
      });
      const state = response.ok ? readPreparation(await response.json().catch(() => null)) : null;
      if (!mounted.current) return;
      if (state === null) {
        setFailed(true);
      } else {
        setReady(state.ready);
        setFailed(false);
        setRevision((value) => value + 1);
      }
    } catch {
      if (mounted.current) setFailed(true);
    } finally {
      retryRunning.current = false;
      if (mounted.current) setRetrying(false);
    }
  };

  if (ready) return <>{children}</>;
  return (
    <div data-slot="organization-preparation" className="flex min-h-screen items-center justify-center bg-background p-6">
      <div className="flex w-full max-w-sm flex-col items-center gap-4 text-center">
        <BrandMark format="signature" className="h-8 w-auto" />
        <h1 className="text-lg font-semibold">{t('beta.preparing')}</h1>
        <p aria-live="polite" className="text-sm text-muted-foreground">
          {t('beta.preparingBody')}
        </p>
        {failed && (
          <GateError>{t('beta.error')}</GateError>
        )}
        <Button type="button" variant="outline" disabled={retrying} onClick={() => void retry()}>
          {retrying ? t('beta.busy') : t('beta.retry')}
        </Button>
      </div>
    </div>
  );
}
