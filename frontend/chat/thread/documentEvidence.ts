// The cited fragment behind a reply's citation, and the store of the latest opened citation per
// file, which an open source viewer follows.
import { useSyncExternalStore } from 'react';
import { apiRoute, requestApiAnswer } from '../../platform/api';
import { defineResource } from '../../platform/cache';

export interface EvidenceLocation {
  kind: string;
  page?: number;
  sheet?: string;
  range?: string;
  section?: string;
}

export interface DocumentEvidence {
  text: string;
  name?: string;
  location?: EvidenceLocation;
  documentPath?: string;
  viewerKind?: string;
  previewUrl?: string;
  /** Set when the cited upload is a project document. */
  projectId?: string;
  documentId?: string;
}

export const EVIDENCE_UNAVAILABLE = 'evidence unavailable';

const UPLOAD_ID = /^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$/i;

function optionalText(value: unknown): string | undefined {
  return typeof value === 'string' && value !== '' ? value : undefined;
}

function readLocation(value: unknown): EvidenceLocation | undefined {
  if (typeof value !== 'object' || value === null) return undefined;
  const fields = value as Record<string, unknown>;
  if (typeof fields.kind !== 'string') return undefined;
  const location: EvidenceLocation = { kind: fields.kind };
  if (typeof fields.page === 'number' && Number.isInteger(fields.page) && fields.page > 0) location.page = fields.page;
  for (const key of ['sheet', 'range', 'section'] as const) {
    const text = optionalText(fields[key]);
    if (text !== undefined) location[key] = text;
  }
  return location;
}

/** The evidence of the answer; throws when it carries no text. */
export function readDocumentEvidence(value: unknown): DocumentEvidence {
  if (typeof value !== 'object' || value === null || typeof (value as { text?: unknown }).text !== 'string') throw new Error(EVIDENCE_UNAVAILABLE);
  const fields = value as Record<string, unknown>;
  const evidence: DocumentEvidence = { text: fields.text as string };
  const location = readLocation(fields.location);
  if (location) evidence.location = location;
  for (const key of ['name', 'documentPath', 'viewerKind', 'previewUrl', 'projectId', 'documentId'] as const) {
    const text = optionalText(fields[key]);
    if (text !== undefined) evidence[key] = text;
  }
  return evidence;
}

/**
 * The cited fragment, never from the cache. The path is built segment by segment, so an evidence
 * id cannot turn the request (which carries the user's credentials) into one for another path.
 */
export async function fetchDocumentEvidence(uploadId: string, evidenceId: string, signal?: AbortSignal): Promise<DocumentEvidence> {
  // Upload ids are UUIDs: anything else is refused before a request is made.
  if (!UPLOAD_ID.test(uploadId)) throw new Error(EVIDENCE_UNAVAILABLE);
  let url: string;
  try {
    url = apiRoute('document-evidence', uploadId, evidenceId);
  } catch {
    throw new Error(EVIDENCE_UNAVAILABLE);
  }
  const answer = await requestApiAnswer(url, { cache: 'no-store', ...(signal ? { signal } : {}), readError: () => new Error(EVIDENCE_UNAVAILABLE) });
  let body: unknown;
  try {
    body = await answer.json();
  } catch {
    throw new Error(EVIDENCE_UNAVAILABLE);
  }
  return readDocumentEvidence(body);
}

export interface EvidenceRef {
  uploadId: string;
  evidenceId: string;
}

/** The cited fragment, kept once read: every chip of the same fragment shares one load. */
export const DOCUMENT_EVIDENCE = defineResource<EvidenceRef, DocumentEvidence>({
  key: ({ uploadId, evidenceId }) => `document-evidence:${encodeURIComponent(uploadId)}:${encodeURIComponent(evidenceId)}`,
  load: ({ uploadId, evidenceId }, signal) => fetchDocumentEvidence(uploadId, evidenceId, signal),
});

export interface OpenedCitation {
  page: number;
  /** Grows with each opening, so opening the same page again is a change too. */
  sequence: number;
}

type CitationListener = (uploadId: string, opened: OpenedCitation) => void;

const openedByUpload = new Map<string, OpenedCitation>();
const listeners = new Set<CitationListener>();
let sequence = 0;

/** Records that the file was opened at the page and tells the subscribers. */
export function recordOpenedCitation(uploadId: string, page: number): OpenedCitation {
  sequence += 1;
  const opened = { page, sequence };
  openedByUpload.set(uploadId, opened);
  for (const listener of listeners) listener(uploadId, opened);
  return opened;
}

/** The last opened citation of the file, if any. */
export function lastOpenedCitation(uploadId: string): OpenedCitation | undefined {
  return openedByUpload.get(uploadId);
}

/** Calls the listener on each opened citation; answers the function that stops it. */
export function subscribeOpenedCitations(listener: CitationListener): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

/** The last opened citation of the file, rendered again after each opening (the same page too). */
export function useCitationTarget(uploadId: string): OpenedCitation | null {
  return useSyncExternalStore(
    (changed) => subscribeOpenedCitations((opened) => opened === uploadId && changed()),
    () => lastOpenedCitation(uploadId) ?? null,
  );
}

/** The address of a PDF opened at the page; pages below 1 leave the address as it is. */
export function pdfPageUrl(url: string, page: number): string {
  return page >= 1 ? `${url}#page=${String(page)}` : url;
}
