import { ROUTE_PATHS } from './routePaths';

/** Where "/" leads, and where the sign-in and sign-up pages send a user who has no other target. */
export const DEFAULT_LANDING_PATH = ROUTE_PATHS.newChat;
