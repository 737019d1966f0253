// Where the document uploads read the upload limits from. The chat's upload manager owns them (it
// loads the server's limits once a page); the app hands its functions in at start-up, so that the
// workspace does not import the chat, which imports the workspace. Until then the defaults hold.
import { useEffect, useSyncExternalStore } from 'react';
import { DEFAULT_UPLOAD_LIMITS, type UploadLimits } from '../../platform/files';

export interface DocumentUploadLimitsSource {
  /** The server's limits, or those in force when they cannot be loaded. */
  load: () => Promise<UploadLimits>;
  /** The limits in force now. */
  current: () => UploadLimits;
  /** Calls the listener when the limits in force may have changed; answers the unsubscribe. */
  subscribe: (listener: () => void) => () => void;
}

const DEFAULT_SOURCE: DocumentUploadLimitsSource = {
  load: () => Promise.resolve(DEFAULT_UPLOAD_LIMITS),
  current: () => DEFAULT_UPLOAD_LIMITS,
  subscribe: () => () => undefined,
};

let source = DEFAULT_SOURCE;

export function setDocumentUploadLimitsSource(next: DocumentUploadLimitsSource): void {
  source = next;
}

export function loadDocumentUploadLimits(): Promise<UploadLimits> {
  return source.load();
}

export function currentDocumentUploadLimits(): UploadLimits {
  return source.current();
}

/** The limits in force; the first mount asks for the server's. */
export function useDocumentUploadLimits(): UploadLimits {
  useEffect(() => {
    void source.load();
  }, []);
  return useSyncExternalStore(
    (listener) => source.subscribe(listener),
    () => source.current(),
    () => source.current(),
  );
}
