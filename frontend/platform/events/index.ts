// Server-sent event streams: opening them (desktop-aware), sharing one connection across tabs, and
// the workspace invalidation buses.
export { FetchEventStream, openEventStream, STREAM_CLOSED, STREAM_CONNECTING, STREAM_OPEN, type EventStream } from './eventStream';
export { ServerSentEventParser, type ServerSentEvent } from './serverSentEvents';
export {
  openSharedEventSource,
  sharedEventChannelName,
  sharedEventNames,
  type SharedEventSource,
  type SharedEventSourcePlatform,
} from './sharedEventSource';
export { RESOURCE_KINDS, type ResourceKind } from './resourceKinds';
export {
  AUTOMATIONS_CHANGED_EVENT,
  CHAT_PINS_CHANGED_EVENT,
  CHATS_CHANGED_EVENT,
  ORGANIZATION_CHANGED_EVENT,
  AGENT_NOTIFICATION_PREFERENCES_EVENT,
  SOURCE_CITATION_OPENED_EVENT,
  SCHEDULED_CHANGED_EVENT,
  AUTOMATION_CODE_PANEL_OPENED_EVENT,
  type SourceCitationOpened,
  APP_DECLARATION_CHANGED_EVENT,
  ARTIFACT_SAVED_EVENT,
  CONTEXT_BUDGET_PROGRESS_EVENT,
  MESSAGE_QUEUE_CHANGED_EVENT,
  SESSION_SOURCES_CHANGED_EVENT,
  PARAMETER_TABLES_CHANGED_EVENT,
  PROJECT_APPS_CHANGED_EVENT,
  PROJECT_ASSETS_CHANGED_EVENT,
  PROJECT_DOCUMENTS_CHANGED_EVENT,
  PROJECTS_CHANGED_EVENT,
  dispatchWindowEvent,
  notifyProjectAssetsChanged,
  onWindowEvent,
  type WindowEventDetails,
  type WindowEventListenerOptions,
  type WindowEventName,
  type WindowEvents,
} from './windowEvents';
export {
  INVALIDATION_DEBOUNCE_MS,
  RECONNECT_INITIAL_MS,
  RECONNECT_MAX_MS,
  STREAM_WATCHDOG_MS,
  WORKSPACE_EVENT_NAMES,
  WorkspaceEventBus,
  invalidatedKind,
  subscribeGlobalWorkspaceEvents,
  subscribeWorkspaceEvents,
  workspaceEventBusFor,
  workspaceEventsUrl,
  type InvalidationSubscriber,
  type RefreshFunction,
  type SubscribeOptions,
  type WorkspaceEventSubscription,
} from './workspaceEventBus';
