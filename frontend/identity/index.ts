// Identity, organization and settings: sign-in, sign-up, gates and the settings pages.
// What this subsystem offers the others is exported from here.
export { SignInPage } from './signIn/SignInPage';
