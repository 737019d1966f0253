// The signals that a chat's sources changed, that an artifact was published in it, and that one of
// its files is to be shown in its source viewer.
import {
  ARTIFACT_SAVED_EVENT,
  SESSION_SOURCE_OPENED_EVENT,
  SESSION_SOURCES_CHANGED_EVENT,
  dispatchWindowEvent,
  type SessionSourceOpened,
} from '../../platform/events';

export function notifySessionSourcesChanged(chatId: string): void {
  dispatchWindowEvent(SESSION_SOURCES_CHANGED_EVENT, { chatId });
}

export interface ArtifactSaved {
  chatId: string;
  artifactId: string;
  title: string;
  version: number;
}

/** Announces the chat's sources change first, then the saved artifact. */
export function notifyArtifactSaved(action: ArtifactSaved): void {
  notifySessionSourcesChanged(action.chatId);
  dispatchWindowEvent(ARTIFACT_SAVED_EVENT, {
    chatId: action.chatId,
    artifactId: action.artifactId,
    title: action.title,
    version: action.version,
  });
}

export { SESSION_SOURCE_OPENED_EVENT, type SessionSourceOpened };

/** Asks the chat's source viewer to show one of the chat's files. */
export function openSessionSource(opened: SessionSourceOpened): void {
  dispatchWindowEvent(SESSION_SOURCE_OPENED_EVENT, opened);
}
