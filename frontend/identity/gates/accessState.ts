// The user's access to the workspace while they have no organization: the server's access mode,
// their closed-beta application, open invitations and the e-mails sent about the application.
// The state is read field by field: an answer that differs anywhere from the expected shape is a
// failed load, never a half-read state. Also the application's requests (apply, withdraw).
import { apiRoute, requestApi, requestApiJson } from '../../platform/api';
import { fieldsOf, isFilledText, isOneOf, isText, requireRecord } from '../../platform/records';
import type { BetaApplicationForm } from './betaApplicationForm';

export const ACCESS_MODES = ['open', 'closed_beta', 'invite_only'] as const;
export type AccessMode = (typeof ACCESS_MODES)[number];

export const APPLICATION_STATUSES = ['pending', 'approved', 'declined', 'withdrawn', 'revoked', 'resolved_by_invitation'] as const;
export type ApplicationStatus = (typeof APPLICATION_STATUSES)[number];

const NOTIFICATION_KINDS = ['joined', 'approved', 'declined', 'revoked'] as const;
const NOTIFICATION_STATUSES = ['pending', 'sending', 'accepted', 'mailbox', 'failed', 'uncertain', 'canceled'] as const;

export interface BetaAccessApplication {
  id: string;
  userId: string;
  organizationName: string;
  interest: string;
  contactType: string | null;
  contactValue: string | null;
  status: ApplicationStatus;
  version: number;
  submittedAt: string;
  updatedAt: string;
  consumedAt: string | null;
  createdOrganizationId: string | null;
  note?: string | null;
  reviewerId?: string | null;
  cohort?: string | null;
  name?: string | null;
  email?: string | null;
}

/** An open invitation of the user to an organization. */
export interface AccessInvitation {
  id: string;
  organizationName: string;
  role: string;
  expiresAt: string;
}

/** An e-mail about the application; "mailbox" ones were kept by a development server instead of sent. */
export interface AccessNotification {
  id: string;
  kind: (typeof NOTIFICATION_KINDS)[number];
  status: (typeof NOTIFICATION_STATUSES)[number];
  createdAt: string;
  subject: string | null;
  body: string | null;
  lastError: string | null;
}

export interface AccessState {
  mode: AccessMode;
  /** The account e-mail, where notifications go. */
  email: string;
  verified: boolean;
  /** The user may create an organization now. */
  canCreate: boolean;
  request: BetaAccessApplication | null;
  invitations: AccessInvitation[];
  notifications: AccessNotification[];
}

const isTextOrNull = (value: unknown): value is string | null => value === null || typeof value === 'string';
/** An optional field: absent, or text or null. */
const isOptionalTextOrNull = (value: unknown): boolean => value === undefined || isTextOrNull(value);

/** Every entry of the list read, or null when the value is not a list or one entry does not read. */
function readEvery<Item>(value: unknown, read: (entry: unknown) => Item | null): Item[] | null {
  if (!Array.isArray(value)) return null;
  const items: Item[] = [];
  for (const entry of value as unknown[]) {
    const item = read(entry);
    if (item === null) return null;
    items.push(item);
  }
  return items;
}

export function readBetaAccessApplication(value: unknown): BetaAccessApplication | null {
  const fields = fieldsOf(value);
  const { id, userId, organizationName, interest, contactType, contactValue, status, version, submittedAt, updatedAt } = fields;
  const { consumedAt, createdOrganizationId, note, reviewerId, cohort, name, email } = fields;
  if (!isText(id) || !isText(userId) || !isText(organizationName) || !isText(interest)) return null;
  if (!isTextOrNull(contactType) || !isTextOrNull(contactValue) || !isOneOf(status, APPLICATION_STATUSES)) return null;
  if (typeof version !== 'number' || !Number.isFinite(version) || !isText(submittedAt) || !isText(updatedAt)) return null;
  if (!isTextOrNull(consumedAt) || !isTextOrNull(createdOrganizationId)) return null;
  const optional = { note, reviewerId, cohort, name, email };
  if (!Object.values(optional).every(isOptionalTextOrNull)) return null;
  const present = Object.fromEntries(Object.entries(optional).filter(([, field]) => field !== undefined)) as Partial<BetaAccessApplication>;
  return {
    id,
    userId,
    organizationName,
    interest,
    contactType,
    contactValue,
    status,
    version,
    submittedAt,
    updatedAt,
    consumedAt,
    createdOrganizationId,
    ...present,
  };
}

function readAccessInvitation(value: unknown): AccessInvitation | null {
  const { id, organizationName, role, expiresAt } = fieldsOf(value);
  // The id makes the invitation's link: without one there is nothing to open.
  if (!isFilledText(id) || !isText(organizationName) || !isText(role) || !isText(expiresAt)) return null;
  return { id, organizationName, role, expiresAt };
}

function readAccessNotification(value: unknown): AccessNotification | null {
  const { id, kind, status, createdAt, subject, body, lastError } = fieldsOf(value);
  if (!isText(id) || !isOneOf(kind, NOTIFICATION_KINDS) || !isOneOf(status, NOTIFICATION_STATUSES) || !isText(createdAt)) return null;
  if (!isTextOrNull(subject) || !isTextOrNull(body) || !isTextOrNull(lastError)) return null;
  return { id, kind, status, createdAt, subject, body, lastError };
}

/** The access state, or null when any field differs from its shape. */
export function readAccessState(value: unknown): AccessState | null {
  const { mode, email, verified, canCreate, request, invitations, notifications } = fieldsOf(value);
  if (!isOneOf(mode, ACCESS_MODES) || !isText(email) || typeof verified !== 'boolean' || typeof canCreate !== 'boolean') return null;
  const application = request === null ? null : readBetaAccessApplication(request);
  if (request !== null && application === null) return null;
  const openInvitations = readEvery(invitations, readAccessInvitation);
  const mails = readEvery(notifications, readAccessNotification);
  if (openInvitations === null || mails === null) return null;
  return { mode, email, verified, canCreate, request: application, invitations: openInvitations, notifications: mails };
}

/** GET "access?revision=<revision>". */
export function fetchAccessState(revision: number, signal?: AbortSignal): Promise<AccessState> {
  return requestApiJson(`${apiRoute('access')}?revision=${revision}`, { signal, parse: requireRecord(readAccessState) });
}

/** POST "waitlist/me": applies, or changes the application (the server puts it back in review). */
export function submitBetaApplication(form: BetaApplicationForm): Promise<void> {
  return requestApi(apiRoute('waitlist', 'me'), { method: 'POST', json: form });
}

/** POST "waitlist/me/withdraw". */
export function withdrawBetaApplication(): Promise<void> {
  return requestApi(apiRoute('waitlist', 'me', 'withdraw'), { method: 'POST', json: {} });
}
