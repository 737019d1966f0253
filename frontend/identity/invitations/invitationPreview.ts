// The server's preview of an invitation: which organization invites, the invited address (partly
// hidden), until when, and whether the signed-in user is the one invited. The invitation page and
// the sign-up page in invitation mode show it.
import { ApiRequestError, readJsonBody, requestApiAnswer, useAbortableLoad, type AbortableLoadState } from '../../platform/api';
import { isSupportedLanguage, type UiLanguage } from '../../platform/i18n';
import { fieldsOf, isOneOf, isText } from '../../platform/records';

export const INVITATION_STATUSES = ['pending', 'invalid', 'expired', 'canceled', 'accepted'] as const;
export type InvitationStatus = (typeof INVITATION_STATUSES)[number];

export interface InvitationPreview {
  status: InvitationStatus;
  /** Empty when the server names none (an unknown invitation). */
  organizationName: string;
  maskedEmail: string;
  /** ISO 8601 date-time, or null when the server gives none. */
  expiresAt: string | null;
  recipientMatches: boolean;
  organizationLocale: UiLanguage | null;
}

/** The preview's address: fixed under "/api/" (the desktop shell's session bootstrap rebases it on the API base). */
export const INVITATION_PREVIEW_PATH = '/api/auth/invitation/preview';

const LOAD_FAILED = { code: 'INVITATION_LOAD_FAILED' } as const;

/** The preview; null when its status is not one the page knows. */
export function readInvitationPreview(value: unknown): InvitationPreview | null {
  const { status, organizationName, maskedEmail, expiresAt, recipientMatches, organizationLocale } = fieldsOf(value);
  if (!isOneOf(status, INVITATION_STATUSES)) return null;
  return {
    status,
    organizationName: isText(organizationName) ? organizationName.trim() : '',
    maskedEmail: isText(maskedEmail) ? maskedEmail : '',
    expiresAt: isText(expiresAt) && expiresAt !== '' ? expiresAt : null,
    recipientMatches: recipientMatches === true,
    organizationLocale: isSupportedLanguage(organizationLocale) ? organizationLocale : null,
  };
}

/**
 * POST the preview request. Rejects with INVITATION_LOAD_FAILED when there is no answer, the answer
 * is not 2xx or does not read; an abort stays an abort.
 */
export async function fetchInvitationPreview(invitationId: string, signal?: AbortSignal): Promise<InvitationPreview> {
  // The fixed page-origin path, without the credentials of another site, a referrer or a correlation id.
  const answer = await requestApiAnswer(INVITATION_PREVIEW_PATH, {
    method: 'POST',
    json: { invitationId },
    uncorrelated: true,
    credentials: 'same-origin',
    cache: 'no-store',
    referrerPolicy: 'no-referrer',
    readError: () => new ApiRequestError(LOAD_FAILED),
    ...(signal ? { signal } : {}),
  });
  let value: unknown = null;
  try {
    value = await readJsonBody(answer);
  } catch (error) {
    if (signal?.aborted) throw error;
  }
  const preview = readInvitationPreview(value);
  if (preview === null) throw new ApiRequestError(LOAD_FAILED);
  return preview;
}

/**
 * The preview of the invitation, loaded again whenever the key changes (another invitation, user or
 * refresh); a newer load aborts the older. A null invitation id loads nothing.
 */
export function useInvitationPreview(invitationId: string | null, reloadKey: string): AbortableLoadState<InvitationPreview> | null {
  const key = invitationId === null ? null : JSON.stringify([invitationId, reloadKey]);
  const { state } = useAbortableLoad(key, (signal) => fetchInvitationPreview(invitationId ?? '', signal));
  return invitationId === null ? null : state;
}
