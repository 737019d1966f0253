// The server's preparation of an organization's resources: the read that the gate polls, and the
// request that asks the server to prepare the organization again.
import { apiRoute, requestApiJson } from '../../platform/api';
import { fieldsOf, requireRecord } from '../../platform/records';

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
