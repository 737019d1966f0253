// The signals that a chat's sources changed and that an artifact was published in it.
import { ARTIFACT_SAVED_EVENT, SESSION_SOURCES_CHANGED_EVENT, dispatchWindowEvent } from '../../platform';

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
