// What the platform offers the other subsystems of the web client.
export * from './desktop';
export * from './diagnostics';
export * from './session';
export * from './api';
export * from './i18n';
export * from './appearance';
export * from './ui';
export { API_BASE, DESKTOP_UPDATES_ENABLED } from './config/buildSettings';
