// The sharing state of a shared item (an App, a chat's artifact), the people it can be shared
// with, the calls the sharing panel makes, and the address of its link.
import { fieldsOf, isOneOf, isText, readList, requireRecord } from '../../platform/records';
import { publicWebAddress } from '../../platform/session';

export const SHARE_ACCESS_LEVELS = ['restricted', 'organization', 'public'] as const;
export type ShareAccess = (typeof SHARE_ACCESS_LEVELS)[number];

export interface SharePerson {
  userId: string;
  name: string;
  email: string;
}

export interface ShareLink {
  generalAccess: ShareAccess;
  effectiveAccess: ShareAccess;
  path: string;
  publicExpiresAt: string | null;
  viewCount: number;
}

export interface AppShare {
  share: ShareLink | null;
  author: SharePerson;
  members: SharePerson[];
  organizationName: string;
  publicLinksAllowed: boolean;
}

/** The calls of the sharing panel, bound to one kind of item. */
export interface AppShareClient {
  fetchAppShare: (id: string, signal?: AbortSignal) => Promise<AppShare>;
  setAppGeneralAccess: (id: string, generalAccess: ShareAccess) => Promise<AppShare>;
  ensureAppShareLink: (id: string) => Promise<AppShare>;
  resetAppShareLink: (id: string) => Promise<AppShare>;
  searchShareCandidates: (id: string, query: string, signal?: AbortSignal) => Promise<SharePerson[]>;
  addAppShareMember: (id: string, userId: string) => Promise<AppShare>;
  removeAppShareMember: (id: string, userId: string) => Promise<AppShare>;
}

/** The sharing panel's properties: the item, its client and how it is drawn. */
export interface AppShareDialogProps {
  appId: string;
  appName: string;
  onClose: () => void;
  client: AppShareClient;
  testIdPrefix?: string;
  embedded?: boolean;
  /** The viewer's user id, whose row reads " (you)". */
  viewerId?: string;
}

export function readSharePerson(value: unknown): SharePerson | null {
  const { userId, name, email } = fieldsOf(value);
  if (!isText(userId)) return null;
  return { userId, name: isText(name) ? name : '', email: isText(email) ? email : '' };
}

function readShareLink(value: unknown): ShareLink | null {
  const { generalAccess, effectiveAccess, path, publicExpiresAt, viewCount } = fieldsOf(value);
  if (!isOneOf(generalAccess, SHARE_ACCESS_LEVELS) || !isText(path)) return null;
  return {
    generalAccess,
    effectiveAccess: isOneOf(effectiveAccess, SHARE_ACCESS_LEVELS) ? effectiveAccess : generalAccess,
    path,
    publicExpiresAt: isText(publicExpiresAt) ? publicExpiresAt : null,
    viewCount: typeof viewCount === 'number' && Number.isFinite(viewCount) ? viewCount : 0,
  };
}

export function readAppShare(value: unknown): AppShare | null {
  const { share, author, members, organizationName, publicLinksAllowed } = fieldsOf(value);
  const owner = readSharePerson(author);
  if (owner === null) return null;
  return {
    share: readShareLink(share),
    author: owner,
    members: readList(members, readSharePerson),
    organizationName: isText(organizationName) ? organizationName : '',
    publicLinksAllowed: publicLinksAllowed === true,
  };
}

export const parseAppShare = requireRecord(readAppShare);

export function parseShareCandidates(value: unknown): SharePerson[] {
  return readList(value, readSharePerson);
}

/**
 * The link of a share as other people open it: the web application's public origin and the path
 * the server gives ("/" put in front when it lacks one). Inside the desktop shell the page's own
 * origin is private to this computer, so it is never used.
 */
export function shareLinkAddress(path: string): string {
  return publicWebAddress(path.startsWith('/') ? path : `/${path}`);
}
