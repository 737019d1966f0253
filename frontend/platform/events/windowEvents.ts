// The window events by which parts of the page tell each other that something changed: one map
// from each event's name to the detail it carries (undefined for a plain event). The map also
// types `window.addEventListener` for these names.

export const ORGANIZATION_CHANGED_EVENT = 'organization-changed';
export const AUTOMATIONS_CHANGED_EVENT = 'automations-changed';
export const PARAMETER_TABLES_CHANGED_EVENT = 'project-parameter-tables-changed';
export const PROJECT_DOCUMENTS_CHANGED_EVENT = 'qnt:project-documents-changed';
export const PROJECT_APPS_CHANGED_EVENT = 'project-apps-changed';
export const CHATS_CHANGED_EVENT = 'chats-changed';
export const CHAT_PINS_CHANGED_EVENT = 'chat-pins-changed';
export const PROJECTS_CHANGED_EVENT = 'projects-changed';
export const PROJECT_ASSETS_CHANGED_EVENT = 'qnt:project-assets-changed';
export const CONTEXT_BUDGET_PROGRESS_EVENT = 'context-budget-progress';
export const SESSION_SOURCES_CHANGED_EVENT = 'qnt:session-sources-changed';
export const ARTIFACT_SAVED_EVENT = 'qnt:artifact-saved';
export const SESSION_SOURCE_OPENED_EVENT = 'qnt:session-source-opened';
export const MESSAGE_QUEUE_CHANGED_EVENT = 'agent-message-queue-changed';
export const APP_DECLARATION_CHANGED_EVENT = 'app-declaration-changed';
export const AGENT_NOTIFICATION_PREFERENCES_EVENT = 'agent-notification-preferences';
export const SOURCE_CITATION_OPENED_EVENT = 'qnt:source-citation-opened';
export const AUTOMATION_CODE_PANEL_OPENED_EVENT = 'automation-code-panel-opened';
export const SCHEDULED_CHANGED_EVENT = 'scheduled-changed';
export const MODEL_SETTINGS_CHANGED_EVENT = 'model-settings-changed';

export interface WindowEventDetails {
  /** The active organization, its name or its default language changed. */
  [ORGANIZATION_CHANGED_EVENT]: undefined;
  [AUTOMATIONS_CHANGED_EVENT]: { projectId: string };
  [PARAMETER_TABLES_CHANGED_EVENT]: { projectId: string; removedId?: string };
  [PROJECT_DOCUMENTS_CHANGED_EVENT]: { projectId: string };
  /** An empty project id means the Apps of every project. */
  [PROJECT_APPS_CHANGED_EVENT]: { projectId: string };
  /** Some chat was created, renamed, moved, forked, pinned or deleted: every chat list reloads. */
  [CHATS_CHANGED_EVENT]: undefined;
  /** The pinned chats may have changed. */
  [CHAT_PINS_CHANGED_EVENT]: undefined;
  /** The signed-in user's project list may have changed. */
  [PROJECTS_CHANGED_EVENT]: undefined;
  /** The images of the project's assets changed outside the assets panel (an agent saved one). */
  [PROJECT_ASSETS_CHANGED_EVENT]: { projectId: string };
  /** A context event of a chat's run stream (usage, compaction, budget). */
  [CONTEXT_BUDGET_PROGRESS_EVENT]: { chatId: string; event: { type: string } };
  /** The chat's sources (and its turn files) changed. */
  [SESSION_SOURCES_CHANGED_EVENT]: { chatId: string };
  /** An artifact was published in a chat. */
  [ARTIFACT_SAVED_EVENT]: { chatId: string; artifactId: string; title: string; version: number };
  /** A file of the chat is to be shown in the chat's source viewer. */
  [SESSION_SOURCE_OPENED_EVENT]: SessionSourceOpened;
  /** The chat's queue of waiting messages changed. */
  [MESSAGE_QUEUE_CHANGED_EVENT]: { chatId: string };
  /** An App's declaration changed (a diff, a publication, a discarded draft). */
  [APP_DECLARATION_CHANGED_EVENT]: undefined;
  /** The signed-in user's notification preferences were saved. */
  [AGENT_NOTIFICATION_PREFERENCES_EVENT]: undefined;
  /** A reply's citation was opened: the source viewer shows the file at the page. */
  [SOURCE_CITATION_OPENED_EVENT]: SourceCitationOpened;
  /** An automation surface opened its code panel: the chat beside it narrows. */
  [AUTOMATION_CODE_PANEL_OPENED_EVENT]: undefined;
  /** A schedule changed or was deleted. */
  [SCHEDULED_CHANGED_EVENT]: { id: string; deleted: boolean };
  /** The organization's model policy changed: the model catalogue reloads. */
  [MODEL_SETTINGS_CHANGED_EVENT]: undefined;
}

/** The chat's file to show in its source viewer. */
export interface SessionSourceOpened {
  chatId: string;
  source: { id: string; name: string; bytes: number; contentType?: string; viewerKind: string; createdAt?: string };
}

/** What an opened citation names; the evidence fields once the cited fragment was loaded. */
export interface SourceCitationOpened {
  uploadId: string;
  /** The project document the citation names, when known: its project's workspace opens it. */
  projectId?: string;
  documentId?: string;
  page: number;
  name: string;
  evidenceId?: string;
  text?: string;
  location?: unknown;
  documentPath?: string;
  viewerKind?: string;
  previewUrl?: string;
}

export type WindowEventName = keyof WindowEventDetails;

/** The event object of each name: a plain event, or a custom event with its detail. */
export type WindowEvents = {
  [Name in WindowEventName]: WindowEventDetails[Name] extends undefined ? Event : CustomEvent<WindowEventDetails[Name]>;
};

declare global {
  // eslint-disable-next-line @typescript-eslint/no-empty-object-type
  interface WindowEventMap extends WindowEvents {}
}

type DetailArguments<Name extends WindowEventName> = WindowEventDetails[Name] extends undefined ? [] : [detail: WindowEventDetails[Name]];

/** Dispatches the event on the window, with its detail when it carries one. */
export function dispatchWindowEvent<Name extends WindowEventName>(name: Name, ...[detail]: DetailArguments<Name>): void {
  window.dispatchEvent(detail === undefined ? new Event(name) : new CustomEvent(name, { detail }));
}

export interface WindowEventListenerOptions {
  /** Runs before the listeners of the bubbling phase (resets that others rely on). */
  capture?: boolean;
  target?: EventTarget;
}

/** Listens to the event on the window (or the given target); answers the function that stops it. */
export function onWindowEvent<Name extends WindowEventName>(
  name: Name,
  listener: (event: WindowEvents[Name]) => void,
  options: WindowEventListenerOptions = {},
): () => void {
  const { capture = false, target = window } = options;
  const handle = (event: Event) => listener(event as WindowEvents[Name]);
  target.addEventListener(name, handle, { capture });
  return () => target.removeEventListener(name, handle, { capture });
}

/** Tells the project's assets panel to load its assets again. */
export function notifyProjectAssetsChanged(projectId: string): void {
  dispatchWindowEvent(PROJECT_ASSETS_CHANGED_EVENT, { projectId });
}
