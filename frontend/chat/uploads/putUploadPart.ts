// Sends one part of a file with the upload-progress request object, which reports bytes as they
// leave (the request function cannot). It goes past the wrapped request function, so the desktop
// session's credential is added here, for targets under the API base only.
import { apiCredentialsMode, rebaseApiPath } from '../../platform/api';
import { isDesktopSessionMode, uploadPartAuthorization } from '../../platform/session';

export interface UploadPartRequest {
  /** An absolute URL, or a "/api/..." path placed under the API base. */
  url: string;
  headers?: Record<string, string>;
  body: Blob;
  signal: AbortSignal;
  /** Bytes of the part sent so far. */
  onProgress: (sent: number) => void;
}

export interface UploadPartResult {
  /** The answer's status, or 0 when the request failed at the network level. */
  status: number;
  etag: string | null;
}

export type PutUploadPart = (request: UploadPartRequest) => Promise<UploadPartResult>;

/** What the part sender uses of the upload-progress request object. */
export interface ProgressRequest {
  withCredentials: boolean;
  readonly status: number;
  readonly upload: { onprogress: ((event: ProgressEvent) => void) | null };
  onload: (() => void) | null;
  onerror: (() => void) | null;
  ontimeout: (() => void) | null;
  onabort: (() => void) | null;
  open(method: string, url: string): void;
  setRequestHeader(name: string, value: string): void;
  getResponseHeader(name: string): string | null;
  send(body: Blob): void;
  abort(): void;
}

export interface PutUploadPartOptions {
  newRequest?: () => ProgressRequest;
  /** Whether the page runs in desktop session mode (asked on every part). */
  desktopSessionMode?: () => boolean;
  /** The session's credential for a target (asked on every part, so a renewed token is used). */
  authorizationFor?: (url: string) => string | null;
}

export function abortError(): DOMException {
  return new DOMException('The upload was aborted.', 'AbortError');
}

export function isAbortError(error: unknown): boolean {
  return error instanceof Error && error.name === 'AbortError';
}

export function createPutUploadPart(options: PutUploadPartOptions = {}): PutUploadPart {
  const newRequest = options.newRequest ?? (() => new XMLHttpRequest());
  const desktopSessionMode = options.desktopSessionMode ?? isDesktopSessionMode;
  const authorizationFor = options.authorizationFor ?? uploadPartAuthorization;

  return (part) =>
    new Promise<UploadPartResult>((resolve, reject) => {
      const { signal } = part;
      if (signal.aborted) {
        reject(abortError());
        return;
      }
      const url = rebaseApiPath(part.url);
      // Inside the shell no part carries cookies; the session's bearer goes only to targets under
      // the API base. In a browser, an API path carries the cookies that the API's mode allows.
      const desktop = desktopSessionMode();
      const authorization = desktop ? authorizationFor(url) : null;
      const request = newRequest();
      request.open('PUT', url);
      request.withCredentials = !desktop && part.url.startsWith('/') && apiCredentialsMode() === 'include';
      for (const [name, value] of Object.entries(part.headers ?? {})) {
        if (authorization !== null && name.toLowerCase() === 'authorization') continue;
        request.setRequestHeader(name, value);
      }
      if (authorization !== null) request.setRequestHeader('Authorization', authorization);

      const onAbort = () => request.abort();
      signal.addEventListener('abort', onAbort, { once: true });
      const settle = (outcome: () => void) => {
        signal.removeEventListener('abort', onAbort);
        outcome();
      };
      const networkFailure = () => settle(() => resolve({ status: 0, etag: null }));
      request.upload.onprogress = (event) => {
        if (!signal.aborted) part.onProgress(event.loaded);
      };
      request.onload = () => settle(() => resolve({ status: request.status, etag: request.getResponseHeader('ETag') }));
      request.onerror = networkFailure;
      request.ontimeout = networkFailure;
      request.onabort = () => {
        if (signal.aborted) settle(() => reject(abortError()));
        else networkFailure();
      };
      request.send(part.body);
    });
}

/** The page's part sender. */
export const putUploadPart: PutUploadPart = createPutUploadPart();
