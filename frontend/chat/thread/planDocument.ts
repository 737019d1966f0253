// The descriptor of one plan document (a plan version, an App design or its agreed specification),
// how it is read from a message, how a list of them takes a new version, and the "seen" marks that
// tell which documents changed since the user last looked at them.
import { fieldsOf, isOneOf, isText } from '../../platform/records';
import { readLocalStorageItem, setLocalStorageItem, type StorageLike } from '../../platform/storage';

/** A plan document as its tab keeps it (the workspace stores the open ones with the scope's tabs). */
export interface PlanDocument {
  readonly id: string;
  readonly planId: string;
  readonly title: string;
  readonly summary?: string;
  readonly status: string;
  readonly originMessageId: string;
  readonly version: number;
  readonly type: 'plan' | 'app_design' | 'app_design_spec';
  readonly markdown?: string;
}

export type PlanDocumentType = PlanDocument['type'];

const DOCUMENT_TYPES: readonly PlanDocumentType[] = ['plan', 'app_design', 'app_design_spec'];
const OTHER_DOCUMENT_ID = /^[A-Za-z0-9_-]{1,128}$/;

/** A document as a message or a caller hands it over; null when it lacks what a document needs. */
export function readPlanDocument(value: unknown): PlanDocument | null {
  const { id, planId, originMessageId, title, summary, type, status, version, markdown } = fieldsOf(value);
  if (!isText(id) || id === '' || !isText(title) || !isOneOf(type, DOCUMENT_TYPES)) return null;
  if (type !== 'plan' && !OTHER_DOCUMENT_ID.test(id)) return null;
  if (typeof version !== 'number' || !Number.isInteger(version)) return null;
  if (type === 'app_design_spec' && !isText(markdown)) return null;
  return {
    id,
    planId: isText(planId) ? planId : id,
    originMessageId: isText(originMessageId) ? originMessageId : '',
    title,
    ...(isText(summary) ? { summary } : {}),
    type,
    status: isText(status) ? status : '',
    version,
    ...(isText(markdown) ? { markdown } : {}),
  };
}

const COMPARED_FIELDS = ['planId', 'originMessageId', 'title', 'summary', 'type', 'markdown', 'status', 'version'] as const;

/** The list with the document appended (a new id) or replaced in place (a changed one); else the same list. */
export function upsertPlanDocument(list: readonly PlanDocument[], document: PlanDocument): readonly PlanDocument[] {
  const index = list.findIndex((entry) => entry.id === document.id);
  if (index < 0) return [...list, document];
  const current = list[index];
  if (current !== undefined && COMPARED_FIELDS.every((field) => current[field] === document[field])) return list;
  return list.map((entry, at) => (at === index ? document : entry));
}

/** The key of what a panel shows: the document and its version. */
export function planDocumentKey(document: Pick<PlanDocument, 'id' | 'version'>): string {
  return `${document.id}:${String(document.version)}`;
}

export const PLAN_DOCUMENT_SEEN_PREFIX = 'qnt.plan-doc.seen.';

function sessionStore(): StorageLike | null {
  try {
    return typeof window === 'undefined' ? null : window.sessionStorage;
  } catch {
    return null;
  }
}

/** The last version of the document the user saw in this tab, or null. */
export function readSeenVersion(documentId: string, storage: StorageLike | null = sessionStore()): number | null {
  const text = readLocalStorageItem(`${PLAN_DOCUMENT_SEEN_PREFIX}${documentId}`, storage);
  if (text === null || !/^\d+$/.test(text)) return null;
  return Number(text);
}

export function writeSeenVersion(documentId: string, version: number, storage: StorageLike | null = sessionStore()): void {
  setLocalStorageItem(`${PLAN_DOCUMENT_SEEN_PREFIX}${documentId}`, String(version), storage);
}
