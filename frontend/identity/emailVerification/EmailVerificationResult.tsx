// What the verification page shows once the code was accepted.
import { Link } from 'react-router';
import { ROUTE_PATHS } from '../../platform/routing';
import { Alert, AlertDescription, BrandMark, Button } from '../../platform/ui';

export type EmailVerificationStatus = 'success' | 'session-unavailable';

export const RESULT_TEXTS = {
  heading: 'Email verified',
  body: 'Your email was verified successfully.',
  opening: 'Opening Quarlent…',
  signInNeeded: 'Your email is verified. Sign in to continue to Quarlent.',
  signIn: 'Sign in to continue',
} as const;

export function EmailVerificationResult({ status }: { status: EmailVerificationStatus }) {
  return (
    <div data-slot="email-verification-result" data-status={status} className="grid gap-6">
      <BrandMark format="signature" treatment="color" className="h-7 w-auto self-start" />
      <div className="grid gap-1">
        <h1 className="text-2xl font-semibold tracking-tight">{RESULT_TEXTS.heading}</h1>
        <p className="text-sm text-muted-foreground">{RESULT_TEXTS.body}</p>
      </div>
      {status === 'success' ? (
        <p role="status" className="text-sm font-medium">
          {RESULT_TEXTS.opening}
        </p>
      ) : (
        <>
          <Alert>
            <AlertDescription>{RESULT_TEXTS.signInNeeded}</AlertDescription>
          </Alert>
          <Button asChild size="lg" className="w-full">
            <Link to={ROUTE_PATHS.login}>{RESULT_TEXTS.signIn}</Link>
          </Button>
        </>
      )}
    </div>
  );
}
