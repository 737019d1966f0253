// What the closed-beta access gate shows for an access state: which main section, how the status
// of an application reads, what fills the application form, and which application is polled.
import type { BadgeProps } from '../../platform/ui';
import type { AccessState, ApplicationStatus, BetaAccessApplication } from './accessState';
import type { ContactType } from './betaApplicationForm';

/** The one main section of the gate; null when only the verification prompt applies. */
export type BetaAccessSection = 'approved' | 'application-form' | 'status' | 'paused';

export function betaAccessSection(access: AccessState, editing: boolean): BetaAccessSection | null {
  if (access.canCreate) return 'approved';
  if (access.verified && access.mode === 'closed_beta' && (access.request === null || editing)) return 'application-form';
  if (access.request !== null) return 'status';
  if (access.mode !== 'closed_beta') return 'paused';
  return null;
}

export interface ApplicationStatusView {
  heading: 'waiting' | 'withdrawn' | 'closed';
  body: 'waitingBody' | 'closedBody';
  badgeVariant: NonNullable<BadgeProps['variant']>;
  /** The button that opens the form again; only while new applications are taken. */
  editAction: 'edit' | 'reconsider' | null;
  canWithdraw: boolean;
}

const BADGE_VARIANTS: Record<ApplicationStatus, ApplicationStatusView['badgeVariant']> = {
  pending: 'default',
  approved: 'success',
  declined: 'destructive',
  withdrawn: 'secondary',
  revoked: 'warning',
  resolved_by_invitation: 'success',
};

export function applicationStatusView(status: ApplicationStatus, mode: AccessState['mode']): ApplicationStatusView {
  const pending = status === 'pending';
  let heading: ApplicationStatusView['heading'] = 'closed';
  if (pending) heading = 'waiting';
  else if (status === 'withdrawn') heading = 'withdrawn';
  let editAction: ApplicationStatusView['editAction'] = null;
  if (mode === 'closed_beta') editAction = pending ? 'edit' : 'reconsider';
  return { heading, body: pending ? 'waitingBody' : 'closedBody', badgeVariant: BADGE_VARIANTS[status], editAction, canWithdraw: pending };
}

/** The application form as the user edits it. */
export interface ApplicationFormValues {
  organizationName: string;
  interest: string;
  contactType: ContactType | null;
  contactValue: string;
}

export const EMPTY_APPLICATION_FORM: ApplicationFormValues = Object.freeze({
  organizationName: '',
  interest: '',
  contactType: null,
  contactValue: '',
});

/** The form filled from an application: its texts, and its contact when the type is one of the two. */
export function applicationFormValues(application: BetaAccessApplication | null): ApplicationFormValues {
  if (application === null) return EMPTY_APPLICATION_FORM;
  const contactType = application.contactType === 'email' || application.contactType === 'phone' ? application.contactType : null;
  return {
    organizationName: application.organizationName,
    interest: application.interest,
    contactType,
    contactValue: contactType === null ? '' : (application.contactValue ?? ''),
  };
}

/** A pending application is read again every 15 s, at most 40 times. */
export const PENDING_POLL_INTERVAL_MS = 15_000;
export const PENDING_POLLS_PER_APPLICATION = 40;

/**
 * The application that polling follows, or null when none is pending. A changed application
 * (edited, or applied again after a withdrawal) counts as a new one.
 */
export function pendingApplicationKey(access: AccessState | null): string | null {
  const application = access?.request;
  if (application?.status !== 'pending') return null;
  return `${application.id}:${String(application.version)}`;
}

/** The e-mails that a development server kept instead of sending, to be shown as previews. */
export function mailboxPreviews(access: AccessState | null): AccessState['notifications'] {
  return access?.notifications.filter((notification) => notification.status === 'mailbox') ?? [];
}
