// The session: the API base, the desktop session and its token, and the public web address.
export {
  completeDesktopSignIn,
  forgetDesktopSession,
  installDesktopSessionBootstrap,
  isDesktopSessionMode,
  uploadPartAuthorization,
} from './desktopSessionBootstrap';
export { createDesktopSessionFetch } from './desktopSessionFetch';
export { SavedSessionFailureOnDemand, savedSessionFailureModule } from './savedSessionFailureOnDemand';
export { publicWebAddress } from './publicWebOrigin';
