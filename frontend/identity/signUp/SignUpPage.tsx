// The page "/sign-up": a new account with its organization when the server is open, through an
// invitation when the address carries a "next", or a bare account that then requests beta access
// or waits for an invitation.
import { useState, type ComponentPropsWithRef } from 'react';
import { Link, useLocation } from 'react-router';
import { useApiErrorText, type ApiErrorInfo } from '../../platform/api';
import { useTexts } from '../../platform/i18n';
import { Alert, AlertDescription, BrandMark, Button, Input, Label, TEXT_LINK_CLASSES } from '../../platform/ui';
import { AlertWithAction } from '../gates/AlertWithAction';
import { useInvitationPreview } from '../invitations/invitationPreview';
import { AuthLayout } from '../signIn/AuthLayout';
import { ExternalSignInOptions } from '../signIn/ExternalSignInOptions';
import { PasswordField } from '../signIn/PasswordField';
import { authPathWithNext, readSafeNextPath } from '../signIn/safeNextPath';
import { useAccessPolicy } from './accessPolicy';
import { UNSAFE_NEXT_PREVIEW, invitationIdOf, signUpView, type SignUpContext, type SignUpSubtitle } from './signUpView';
import { useSignUpSubmission } from './useSignUpSubmission';

const INVITATION_LOAD_FAILED: ApiErrorInfo = { code: 'INVITATION_LOAD_FAILED' };

function Subtitle({ subtitle }: { subtitle: SignUpSubtitle }) {
  const { t } = useTexts('auth');
  let text: string;
  switch (subtitle.kind) {
    case 'invitation-pending':
      text = t('signUp.invited.subtitlePending', { organization: subtitle.organization });
      break;
    case 'invitation-unavailable':
      text = t('signUp.invited.subtitleUnavailable');
      break;
    case 'invitation-loading':
      return null;
    case 'closed':
      text = t('beta.signup');
      break;
    case 'open':
      text = t('signUp.subtitle');
      break;
    default: {
      const unexpected: never = subtitle;
      throw new Error(`unexpected subtitle ${JSON.stringify(unexpected)}`);
    }
  }
  return <p className="text-sm text-muted-foreground">{text}</p>;
}

/** A labelled single-line field of the form. */
function TextField({ id, label, onValueChange, ...props }: ComponentPropsWithRef<'input'> & { id: string; label: string; onValueChange: (value: string) => void }) {
  return (
    <div className="grid gap-1.5">
      <Label htmlFor={id}>{label}</Label>
      <Input id={id} required onChange={(event) => onValueChange(event.target.value)} {...props} />
    </div>
  );
}

function ReadyView({ organization }: { organization: string }) {
  const { t } = useTexts('auth');
  return (
    <AuthLayout>
      <div data-slot="sign-up-ready" className="grid gap-6">
        <BrandMark format="signature" treatment="color" className="h-7 w-auto self-start" />
        <div className="grid gap-1" role="status">
          <h1 className="text-2xl font-semibold tracking-tight">{t('signUp.ready.title')}</h1>
          <p className="text-sm text-muted-foreground">{t('signUp.ready.body', { organization })}</p>
        </div>
      </div>
    </AuthLayout>
  );
}

export function SignUpPage() {
  const { t } = useTexts('auth');
  const errorText = useApiErrorText();
  const { search } = useLocation();
  const hasNext = new URLSearchParams(search).has('next');
  const safeNext = readSafeNextPath(search);
  const policy = useAccessPolicy();
  const previewState = useInvitationPreview(hasNext ? invitationIdOf(safeNext) : null, '');
  const { busy, error, readyOrganization, submit } = useSignUpSubmission();

  const [name, setName] = useState('');
  const [email, setEmail] = useState('');
  const [password, setPassword] = useState('');
  const [organizationName, setOrganizationName] = useState('');

  const preview = hasNext && safeNext === null ? UNSAFE_NEXT_PREVIEW : previewState?.status === 'ready' ? previewState.data : null;
  const context: SignUpContext = { hasNext, safeNext, mode: policy.mode, preview };
  const view = signUpView(context);
  const shownError = error ?? (previewState?.status === 'error' ? INVITATION_LOAD_FAILED : null);

  if (readyOrganization !== null) return <ReadyView organization={readyOrganization} />;

  return (
    <AuthLayout>
      <div data-slot="sign-up-page" className="grid gap-6">
        <BrandMark format="signature" treatment="color" className="h-7 w-auto self-start" />
        <div className="grid gap-1">
          <h1 className="text-2xl font-semibold tracking-tight">{view.invitationMode ? t('signUp.invited.title') : t('signUp.title')}</h1>
          <Subtitle subtitle={view.subtitle} />
        </div>
        <form
          className="grid gap-4"
          onSubmit={(event) => {
            event.preventDefault();
            void submit(context, { name, email, password, organizationName });
          }}
        >
          <TextField id="sign-up-name" label={t('signUp.name')} type="text" autoComplete="name" value={name} onValueChange={setName} />
          {view.organizationField && (
            <TextField
              id="sign-up-organization"
              label={t('signUp.organization')}
              type="text"
              autoComplete="organization"
              value={organizationName}
              onValueChange={setOrganizationName}
            />
          )}
          <TextField id="sign-up-email" label={t('signUp.email')} type="email" autoComplete="email" value={email} onValueChange={setEmail} />
          <PasswordField id="sign-up-password" label={t('signUp.password')} autoComplete="new-password" value={password} onChange={setPassword} />
          <Button type="submit" size="lg" className="w-full" disabled={busy || !view.submitAllowed} aria-busy={busy || undefined}>
            {busy ? t('signUp.submitting') : t('signUp.submit')}
          </Button>
          {shownError && (
            <Alert variant="destructive">
              <AlertDescription>{errorText(shownError)}</AlertDescription>
            </Alert>
          )}
          {policy.failed && <AlertWithAction failure text={t('beta.error')} action={t('beta.retry')} onAction={policy.retry} />}
        </form>
        {view.externalOptions && <ExternalSignInOptions next={null} />}
        <p className="text-center text-sm text-muted-foreground">
          {t('signUp.haveAccount')}{' '}
          <Link to={authPathWithNext('login', safeNext)} className={TEXT_LINK_CLASSES}>
            {t('signUp.signIn')}
          </Link>
        </p>
      </div>
    </AuthLayout>
  );
}
