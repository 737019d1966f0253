// What the invitation page shows, from the preview, the session and the failure kept.
import type { InvitationPreview, InvitationStatus } from './invitationPreview';

export interface InvitationPageInputs {
  /** The preview; null while it loads or when it failed. */
  preview: InvitationPreview | null;
  sessionPending: boolean;
  /** The signed-in user's e-mail; null without a session. */
  sessionEmail: string | null;
  hasError: boolean;
}

/** What a pending invitation offers: sign-in for a visitor, accept for the invitee, a switch for anyone else. */
export type InvitationAction =
  | { kind: 'sign-in' }
  | { kind: 'accept'; email: string }
  | { kind: 'change-account'; email: string }
  /** The session is still being read. */
  | { kind: 'none' };

export interface InvitationPageView {
  /** The inviting organization's name; null for the general heading. */
  organization: string | null;
  loading: boolean;
  /** The status text of an invitation that cannot be accepted. */
  closedStatus: Exclude<InvitationStatus, 'pending'> | null;
  /** A pending invitation: for whom, until when, and what the user can do. */
  pending: { maskedEmail: string; expiresAt: string | null; action: InvitationAction } | null;
  /** Where "Exit" leads. */
  leave: '/projects' | '/login';
}

function actionFor({ preview, sessionPending, sessionEmail }: InvitationPageInputs): InvitationAction {
  if (sessionEmail === null) return sessionPending ? { kind: 'none' } : { kind: 'sign-in' };
  return preview?.recipientMatches ? { kind: 'accept', email: sessionEmail } : { kind: 'change-account', email: sessionEmail };
}

export function invitationPageView(inputs: InvitationPageInputs): InvitationPageView {
  const { preview, sessionPending, sessionEmail, hasError } = inputs;
  const status = preview?.status ?? null;
  return {
    organization: preview && preview.organizationName !== '' ? preview.organizationName : null,
    loading: (preview === null || sessionPending) && !hasError,
    closedStatus: status === null || status === 'pending' ? null : status,
    pending:
      preview?.status === 'pending'
        ? { maskedEmail: preview.maskedEmail, expiresAt: preview.expiresAt, action: actionFor(inputs) }
        : null,
    leave: sessionEmail === null ? '/login' : '/projects',
  };
}
