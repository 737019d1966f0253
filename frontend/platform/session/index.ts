export {
  completeDesktopSignIn,
  createDesktopSessionFetch,
  DESKTOP_SIGN_IN_FAILED_TEXT,
  forgetDesktopSession,
  installDesktopSessionBootstrap,
  isDesktopSessionMode,
  uploadPartAuthorization,
  type DesktopSessionFetch,
  type DesktopSessionFetchOptions,
  type DesktopSessionShell,
} from './desktopSessionBootstrap';
export { publicWebAddress, publicWebOrigin } from './publicWebOrigin';
export { apiBaseScope, isUnderApiBase, normaliseApiBase, type ApiBaseScope } from './apiBase';
export { SavedSessionFailure, type SavedSessionFailureProps } from './SavedSessionFailure';
export { hostSystem, SAVED_SESSION_FAILURE_TEXT, savedSessionTexts, type HostSystem } from './savedSessionTexts';
