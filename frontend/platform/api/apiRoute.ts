// Request URLs under the configured API base, and the credentials mode of server requests.
import { API_BASE } from '../config/buildSettings';
import { normaliseApiBase } from '../session/apiBase';

let configuredBase = normaliseApiBase(API_BASE);

/** Replaces the configured API base (normalised: trimmed, trailing "/" removed; "" means none). */
export function setApiBase(base: string): void {
  configuredBase = normaliseApiBase(base);
}

/** The configured API base, or "" when there is none. */
export function configuredApiBase(): string {
  return configuredBase;
}

/** A path segment that `apiRoute` refuses; the message names it as JSON. */
export class InvalidRouteSegment extends Error {
  override readonly name = 'InvalidRouteSegment';
  readonly segment: string;

  constructor(segment: string) {
    super(`[apiRoute] invalid route segment: ${JSON.stringify(segment)}`);
    this.segment = segment;
  }
}

// Control characters and DEL, and UTF-16 halves without their partner (which cannot be encoded).
// eslint-disable-next-line no-control-regex
const REFUSED_CHARACTER = /[\u0000-\u001f\u007f]|[\ud800-\udbff](?![\udc00-\udfff])|(?<![\ud800-\udbff])[\udc00-\udfff]/;
const ONLY_DOTS = /^\.+$/;

/** Whether the text can be one path segment: not empty, not only dots, no control characters. */
export function isRouteSegment(segment: string): boolean {
  return segment !== '' && !ONLY_DOTS.test(segment) && !REFUSED_CHARACTER.test(segment);
}

/**
 * The request URL for the path made of the segments. Each segment is checked and percent-encoded
 * on its own, so no segment can change the shape of the path ("/", "?", "#" and "%" inside a
 * segment are encoded; ".." is refused). Query strings are appended by the caller.
 */
export function apiRoute(...segments: [string, ...string[]]): string {
  const encoded = segments.map((segment) => {
    if (!isRouteSegment(segment)) {
      throw new InvalidRouteSegment(segment);
    }
    return encodeURIComponent(segment);
  });
  const path = encoded.join('/');
  return configuredBase ? `${configuredBase}/${path}` : `/api/${path}`;
}

/** "include" when an API base is configured, else "same-origin". */
export function apiCredentialsMode(): RequestCredentials {
  return configuredBase ? 'include' : 'same-origin';
}

/** A server-given path that begins with "/api/" placed under the configured base; other texts unchanged. */
export function rebaseApiPath(path: string): string {
  if (!configuredBase || !path.startsWith('/api/')) return path;
  return `${configuredBase}/${path.slice('/api/'.length)}`;
}
