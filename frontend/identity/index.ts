// Identity, organization and settings: sign-in, sign-up, gates and the settings pages.
// What this subsystem offers the others is exported from here.
export { LoginPage, LoginPage as SignInPage } from './signIn/LoginPage';
export { AuthLayout, type AuthLayoutProps } from './signIn/AuthLayout';
export { AuthEnginePanel } from './signIn/AuthEnginePanel';
export { ExternalSignInOptions, type ExternalSignInOptionsProps } from './signIn/ExternalSignInOptions';
export { PasswordField, type PasswordFieldProps } from './signIn/PasswordField';
export { authPathWithNext, loginPath, readSafeNextPath, safeNextPath, type AuthPageName } from './signIn/safeNextPath';
export {
  clearPendingEmailVerification,
  readPendingEmailVerification,
  savePendingEmailVerification,
  type PendingEmailVerification,
} from './emailVerification/pendingEmailVerification';
export {
  fetchEmailVerificationContext,
  postEmailVerification,
  type EmailVerificationAction,
  type EmailVerificationContext,
} from './emailVerification/emailVerificationApi';
export * from './auth';
export * from './gates';
