// The server's preparation of an organization's resources: the read that the gate polls, and the
// request that asks the server to prepare the organization again.
import { apiRoute, fieldsOf, requestApiJson, requireRecord } from '../../platform';

export const PREPARATION_MAX_ATTEMPTS = 40;

/** The pause before the next read: 3 s doubled per consecutive failure, at most 30 s. */
export function preparationDelayMs(failures: number): number {
  return Math.min(3_000 * 2 ** failures, 30_000);
}

export interface OrganizationPreparation {
  ready: boolean;
}

/** A refusal of the preparation endpoints, with its status. */
export class OrganizationPreparationError extends Error {
  override readonly name = 'OrganizationPreparationError';

  constructor(readonly status: number) {
    super(`the preparation request answered ${status}`);
  }
}

/** Answers that stop the polling: the user may not see this organization. */
const FINAL_STATUSES: ReadonlySet<number> = new Set([401, 403, 404]);

/** Whether the failure means the organization will never be shown to this user. */
export function isFinalPreparationFailure(error: unknown): boolean {
  return error instanceof OrganizationPreparationError && FINAL_STATUSES.has(error.status);
}

export function readOrganizationPreparation(value: unknown): OrganizationPreparation | null {
  const { ready } = fieldsOf(value);
  return typeof ready === 'boolean' ? { ready } : null;
}

// Without an answer the status is 0: a failure worth another read.
const readError = (answer: Response | null) => new OrganizationPreparationError(answer?.status ?? 0);
const parse = requireRecord(readOrganizationPreparation);

/** GET "access/organizations/{id}/preparation?revision=<revision>". */
export function fetchOrganizationPreparation(organizationId: string, revision: number, signal?: AbortSignal): Promise<OrganizationPreparation> {
  const path = apiRoute('access', 'organizations', organizationId, 'preparation');
  return requestApiJson(`${path}?revision=${revision}`, { signal, readError, parse });
}

/** POST "access/organizations/{id}/preparation": the server prepares the organization again. */
export function requestOrganizationPreparation(organizationId: string): Promise<OrganizationPreparation> {
  return requestApiJson(apiRoute('access', 'organizations', organizationId, 'preparation'), {
    method: 'POST',
    json: {},
    readError,
    parse,
  });
}

// The first read of an organization's preparation may start while the loading screen still shows,
// so that the gate after it usually knows the answer at once instead of showing its own screen.
const EARLY_READ_FRESH_MS = 10_000;
interface EarlyRead {
  read: Promise<OrganizationPreparation>;
  startedAt: number;
  answer: OrganizationPreparation | null;
}
const earlyReads = new Map<string, EarlyRead>();

function freshEarlyRead(organizationId: string): EarlyRead | null {
  const waiting = earlyReads.get(organizationId);
  return waiting && Date.now() - waiting.startedAt < EARLY_READ_FRESH_MS ? waiting : null;
}

/**
 * Starts the first read of the organization's preparation ahead of its gate, unless one is waiting,
 * and answers the read.
 */
export function readOrganizationPreparationEarly(organizationId: string): Promise<OrganizationPreparation> {
  const waiting = freshEarlyRead(organizationId);
  if (waiting) return waiting.read;
  const early: EarlyRead = { read: fetchOrganizationPreparation(organizationId, 0), startedAt: Date.now(), answer: null };
  // The gate that takes the read reports its failure; one never taken fails quietly.
  early.read.then(
    (answer) => {
      early.answer = answer;
    },
    () => undefined,
  );
  earlyReads.set(organizationId, early);
  return early.read;
}

/** The answer of the organization's recent early read, if it has come: the gate starts from it. */
export function earlyPreparationAnswer(organizationId: string): OrganizationPreparation | null {
  return freshEarlyRead(organizationId)?.answer ?? null;
}

/** The organization's early read if it is recent, once: the gate's first attempt uses it instead of a new read. */
export function takeEarlyPreparationRead(organizationId: string): Promise<OrganizationPreparation> | null {
  const waiting = freshEarlyRead(organizationId);
  earlyReads.delete(organizationId);
  return waiting?.read ?? null;
}

/** Drops the early reads (a test's page starts with none). */
export function forgetEarlyPreparationReads(): void {
  earlyReads.clear();
}
