// What the platform offers the other subsystems of the web client.
export * from './desktop';
export * from './diagnostics';
export * from './session';
export * from './api';
export * from './i18n';
export * from './appearance';
export * from './ui';
export * from './events';
export * from './cache';
export * from './files';
export * from './updates';
export { API_BASE, DESKTOP_UPDATES_ENABLED } from './config/buildSettings';
export { DEFAULT_LANDING_PATH } from './routing/landing';
export { RoutePlaceholder, type RoutePlaceholderProps } from './routing/RoutePlaceholder';
export * from './routing/surfacePool';
