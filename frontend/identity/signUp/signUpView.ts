// What the sign-up page shows and sends, worked out from the address, the access mode and the
// invitation's preview. The page is in invitation mode whenever its address carries a "next" at
// all; it counts as closed whenever the access mode is not "open", also before it is known.
import { type UiLanguage } from '../../platform/i18n';
import { DEFAULT_LANDING_PATH } from '../../platform/routing';
import type { AccessMode } from '../gates/accessState';
import type { InvitationPreview } from '../invitations/invitationPreview';

/** What the page needs of the preview (or of the local "invalid" that stands for an unsafe next). */
export type SignUpPreview = Pick<InvitationPreview, 'status' | 'organizationName' | 'organizationLocale'>;

export interface SignUpContext {
  /** The address has a "next" query value, safe or not. */
  hasNext: boolean;
  /** The next when it is one of the accepted paths. */
  safeNext: string | null;
  /** The access mode; null until loaded. */
  mode: AccessMode | null;
  /** The invitation's preview; null while it loads or when it failed to load. */
  preview: SignUpPreview | null;
}

export type SignUpSubtitle =
  | { kind: 'invitation-pending'; organization: string }
  | { kind: 'invitation-unavailable' }
  /** Invitation mode while the preview loads: nothing is known about the invitation yet. */
  | { kind: 'invitation-loading' }
  | { kind: 'closed' }
  | { kind: 'open' };

export interface SignUpView {
  invitationMode: boolean;
  closed: boolean;
  subtitle: SignUpSubtitle;
  /** The organization field: only when open and not invited. */
  organizationField: boolean;
  /** Google and Microsoft: only outside invitation mode. */
  externalOptions: boolean;
  /** The submit button waits for the mode and, in invitation mode, for a pending invitation. */
  submitAllowed: boolean;
}

/** The invitation id of a safe next: its last path segment. */
export function invitationIdOf(safeNext: string | null): string | null {
  if (safeNext === null) return null;
  return safeNext.split('/').at(-1) ?? null;
}

/** The local preview of a next that is not safe: no invitation can be shown for it. */
export const UNSAFE_NEXT_PREVIEW: SignUpPreview = Object.freeze({ status: 'invalid', organizationName: '', organizationLocale: null });

export function signUpView({ hasNext, mode, preview }: SignUpContext): SignUpView {
  const invitationMode = hasNext;
  const closed = mode !== 'open';
  const pending = preview?.status === 'pending';
  let subtitle: SignUpSubtitle;
  if (invitationMode) {
    if (preview === null) subtitle = { kind: 'invitation-loading' };
    else subtitle = pending ? { kind: 'invitation-pending', organization: preview.organizationName } : { kind: 'invitation-unavailable' };
  } else {
    subtitle = closed ? { kind: 'closed' } : { kind: 'open' };
  }
  return {
    invitationMode,
    closed,
    subtitle,
    organizationField: !invitationMode && !closed,
    externalOptions: !invitationMode,
    submitAllowed: mode !== null && (!invitationMode || pending),
  };
}

export interface SignUpValues {
  name: string;
  email: string;
  password: string;
  organizationName: string;
}

/** The code shown, without sending anything, when the form cannot be sent as it stands; else null. */
export function signUpRefusal(context: SignUpContext, organizationName: string): 'INVITATION_UNAVAILABLE' | 'ORGANIZATION_NAME_REQUIRED' | null {
  const { invitationMode, closed } = signUpView(context);
  const refused =
    context.mode === null ||
    (invitationMode ? context.safeNext === null || context.preview?.status !== 'pending' : !closed && organizationName.trim() === '');
  if (!refused) return null;
  return invitationMode ? 'INVITATION_UNAVAILABLE' : 'ORGANIZATION_NAME_REQUIRED';
}

export interface SignUpRequest {
  name: string;
  email: string;
  password: string;
  locale: UiLanguage;
  invitationId?: string;
  organizationName?: string;
}

/**
 * The sign-up as it is sent: name, e-mail and password as typed; the invitation's language, else
 * the browser's; and the invitation id (invited) or the trimmed organization name (open), or neither.
 */
export function signUpRequest(context: SignUpContext, values: SignUpValues, browserLanguage: UiLanguage): SignUpRequest {
  const { invitationMode, closed } = signUpView(context);
  const { name, email, password } = values;
  const locale = (invitationMode ? context.preview?.organizationLocale : null) ?? browserLanguage;
  const invitationId = invitationMode ? invitationIdOf(context.safeNext) : null;
  if (invitationId !== null) return { name, email, password, locale, invitationId };
  if (!invitationMode && !closed) return { name, email, password, locale, organizationName: values.organizationName.trim() };
  return { name, email, password, locale };
}

/** Where an accepted sign-up with a session goes: the invitation, the workspace, or the ready view when open. */
export function signUpDestination(context: SignUpContext): { kind: 'replace'; to: string } | { kind: 'ready' } {
  const { invitationMode, closed } = signUpView(context);
  if (invitationMode && context.safeNext !== null) return { kind: 'replace', to: context.safeNext };
  if (closed || invitationMode) return { kind: 'replace', to: DEFAULT_LANDING_PATH };
  return { kind: 'ready' };
}

/** How long the ready view stays before the workspace opens. */
export const READY_PAUSE_MS = 1_500;
