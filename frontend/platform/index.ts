// What the platform offers the other subsystems of the web client.
export * from './desktop';
export * from './diagnostics';
export * from './session';
export { API_BASE, DESKTOP_UPDATES_ENABLED } from './config/buildSettings';
