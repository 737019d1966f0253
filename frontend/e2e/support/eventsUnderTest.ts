// The platform's event modules that the shared event stream's browser test drives, as the entry of
// one script for its pages.
export { openSharedEventSource } from '../../platform/events/sharedEventSource';
export { WORKSPACE_EVENT_NAMES, subscribeWorkspaceEvents, workspaceEventsUrl } from '../../platform/events/workspaceEventBus';
