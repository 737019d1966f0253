// The route table loads the verification page under this module's name.
export { EmailVerificationPage as VerifyEmailPage } from './EmailVerificationPage';
