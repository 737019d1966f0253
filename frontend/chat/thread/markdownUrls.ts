// Which addresses of an agent's reply may become a link or an image, and how: replies quote
// uploaded documents, so their links and images are outside input. Pure functions of the address
// and the page's origin.
import { apiRoute } from '../../platform/api';

export interface CitationTarget {
  uploadId: string;
  page: number;
  evidenceId?: string;
}

const CITATION_HREF = /^#source\/([0-9a-f-]{36})\/page\/(\d{1,6})(?:\/evidence\/([A-Za-z0-9._~%-]+))?$/i;

/**
 * The citation a link points at: "#source/<uuid>/page/<n>", optionally "/evidence/<id>". Page 0
 * is no page, and an evidence id that is not a single path segment (empty, ".", "..", or one
 * that does not decode) is no citation.
 */
export function parseCitationHref(href: string): CitationTarget | null {
  const match = CITATION_HREF.exec(href.trim());
  if (!match) return null;
  const [, uploadId = '', pageText = '', encodedEvidence] = match;
  const page = Number(pageText);
  if (page < 1) return null;
  if (encodedEvidence === undefined) return { uploadId: uploadId.toLowerCase(), page };
  let evidenceId: string;
  try {
    evidenceId = decodeURIComponent(encodedEvidence);
  } catch {
    return null;
  }
  if (!isRoutableSegment(evidenceId)) return null;
  return { uploadId: uploadId.toLowerCase(), page, evidenceId };
}

/** Whether the text can stand as one segment of a request path (what `apiRoute` accepts). */
function isRoutableSegment(segment: string): boolean {
  try {
    apiRoute('document-evidence', segment);
    return true;
  } catch {
    return false;
  }
}

/**
 * The address as the rules read it: trimmed, with "\" read as "/", and without the tabs, line
 * breaks and control characters that a browser drops from an address ("java\tscript:").
 */
function normalised(address: string): string {
  // eslint-disable-next-line no-control-regex
  return address.replace(/[\u0000-\u001f\u007f]/g, '').trim().replaceAll('\\', '/');
}

const SCHEME = /^([a-z][a-z0-9+.-]*):/i;
const PROBE_BASE = 'https://relative.invalid/';

/** The scheme the browser would give the address, lower case; undefined for a relative one. */
function schemeOf(address: string): string | undefined {
  const written = SCHEME.exec(address)?.[1]?.toLowerCase();
  if (written !== undefined) return written;
  try {
    const probe = new URL(address, PROBE_BASE);
    return probe.protocol === 'https:' ? undefined : probe.protocol.slice(0, -1);
  } catch {
    return 'invalid';
  }
}

function httpOrigin(address: string): string | null {
  try {
    const url = new URL(address);
    return url.protocol === 'http:' || url.protocol === 'https:' ? url.origin : null;
  } catch {
    return null;
  }
}

export type LinkTarget =
  | { kind: 'citation'; citation: CitationTarget }
  /** Opens in a new tab (another origin, a protocol-relative address, or mail). */
  | { kind: 'external'; href: string }
  /** The page's own origin or a relative address: opens in place. */
  | { kind: 'internal'; href: string }
  /** Not a link: shown as its text. */
  | { kind: 'none' };

/** What a link of a reply does; only http, https, mailto and relative addresses become links. */
export function classifyLink(href: string | undefined, pageOrigin: string): LinkTarget {
  if (href === undefined) return { kind: 'none' };
  const citation = parseCitationHref(href);
  if (citation) return { kind: 'citation', citation };
  if (href.trim().toLowerCase().startsWith('#source/')) return { kind: 'none' };
  const address = normalised(href);
  if (address === '') return { kind: 'none' };
  if (address.startsWith('//')) return { kind: 'external', href: address };
  const scheme = schemeOf(address);
  if (scheme === undefined) return { kind: 'internal', href: address };
  if (scheme === 'mailto') return { kind: 'external', href: address };
  if (scheme !== 'http' && scheme !== 'https') return { kind: 'none' };
  const origin = httpOrigin(address);
  if (origin === null) return { kind: 'none' };
  return origin === pageOrigin ? { kind: 'internal', href: address } : { kind: 'external', href: address };
}

/**
 * The source an image of a reply may load from: a blob: address, an http or https address of
 * the page's origin, or a relative path. Anything else (another origin, "//", data:, other
 * schemes, nothing) is null and shows as a placeholder.
 */
export function allowedImageSource(src: string | undefined, pageOrigin: string): string | null {
  if (src === undefined) return null;
  const address = normalised(src);
  if (address === '' || address.startsWith('//')) return null;
  const scheme = schemeOf(address);
  if (scheme === undefined) return address;
  if (scheme === 'blob') return address;
  if (scheme !== 'http' && scheme !== 'https') return null;
  return httpOrigin(address) === pageOrigin ? address : null;
}

const ALLOWED_SCHEMES: ReadonlySet<string> = new Set(['http', 'https', 'mailto', 'blob']);

/**
 * The renderer's first filter of every address: relative addresses and the allowed schemes pass,
 * anything else becomes empty. The link and image rules above then decide.
 */
export function markdownUrlTransform(url: string): string {
  const address = normalised(url);
  const scheme = schemeOf(address);
  return scheme === undefined || ALLOWED_SCHEMES.has(scheme) ? address : '';
}
