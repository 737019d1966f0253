// Events: window events, server-sent event streams and the workspace invalidation bus.
export {
  AUTOMATIONS_CHANGED_EVENT,
  CHAT_PINS_CHANGED_EVENT,
  CHATS_CHANGED_EVENT,
  dispatchWindowEvent,
  onWindowEvent,
  ORGANIZATION_CHANGED_EVENT,
  AGENT_NOTIFICATION_PREFERENCES_EVENT,
  SOURCE_CITATION_OPENED_EVENT,
  SCHEDULED_CHANGED_EVENT,
  MODEL_SETTINGS_CHANGED_EVENT,
  AUTOMATION_CODE_PANEL_OPENED_EVENT,
  APP_DECLARATION_CHANGED_EVENT,
  ARTIFACT_SAVED_EVENT,
  CONTEXT_BUDGET_PROGRESS_EVENT,
  MESSAGE_QUEUE_CHANGED_EVENT,
  SESSION_SOURCES_CHANGED_EVENT,
  SESSION_SOURCE_OPENED_EVENT,
  type SessionSourceOpened,
  PARAMETER_TABLES_CHANGED_EVENT,
  PROJECT_APPS_CHANGED_EVENT,
  PROJECT_ASSETS_CHANGED_EVENT,
  PROJECT_DOCUMENTS_CHANGED_EVENT,
  PROJECTS_CHANGED_EVENT,
  notifyProjectAssetsChanged,
  type WindowEventName,
} from './windowEvents';
export { useOrganizationChange } from './useOrganizationChange';
export { ORGANIZATION_EVENTS_WAIT_MS, holdOrganizationEvents, holdOrganizationEventsAhead, organizationEventsOpened, subscribeGlobalWorkspaceEvents, subscribeWorkspaceEvents, workspaceEventBusFor } from './workspaceEventBus';
export { openSharedEventSource, type SharedEventSource } from './sharedEventSource';
export type { ResourceKind } from './resourceKinds';
