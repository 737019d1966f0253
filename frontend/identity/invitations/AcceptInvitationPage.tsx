// The page "/accept-invitation/:invitationId": the invitation as the server previews it, the way in
// for a visitor (create an account or sign in, both returning here), acceptance for the invited
// user, and a switch of account for anyone else.
import { useState, type ReactNode } from 'react';
import { Link, useLocation, useParams } from 'react-router';
import { useApiErrorText, type ApiErrorInfo } from '../../platform/api';
import { useFormatters, useTexts } from '../../platform/i18n';
import { Alert, AlertDescription, BrandMark, Button, TEXT_LINK_CLASSES, mergeClassNames } from '../../platform/ui';
import { useAuthSession } from '../auth/authStores';
import { AuthLayout } from '../signIn/AuthLayout';
import { authPathWithNext } from '../signIn/safeNextPath';
import { invitationPageView, type InvitationAction } from './acceptInvitationView';
import { useInvitationPreview } from './invitationPreview';
import { useInvitationActions } from './useInvitationActions';

const INVITATION_PATH_PREFIX = '/accept-invitation/';
const LOAD_FAILED: ApiErrorInfo = { code: 'INVITATION_LOAD_FAILED' };

/** Who the user is, and the one action the page offers them. */
function NoteAndAction({ note, busy, onClick, children }: { note: string; busy: boolean; onClick: () => void; children: ReactNode }) {
  return (
    <div className="grid gap-3">
      <p className="text-sm">{note}</p>
      <Button type="button" size="lg" className="w-full" disabled={busy} aria-busy={busy || undefined} onClick={onClick}>
        {children}
      </Button>
    </div>
  );
}

function ActionBlock({ action, returnPath, busy, onAccept, onChangeAccount }: {
  action: InvitationAction;
  returnPath: string;
  busy: boolean;
  onAccept: () => void;
  onChangeAccount: () => void;
}) {
  const { t } = useTexts('auth');
  switch (action.kind) {
    case 'none':
      return null;
    case 'sign-in':
      return (
        <div className="grid gap-3">
          <Button asChild size="lg" className="w-full">
            <Link to={authPathWithNext('sign-up', returnPath)}>{t('acceptInvitation.createAccount')}</Link>
          </Button>
          <Button asChild variant="secondary" size="lg" className="w-full">
            <Link to={authPathWithNext('login', returnPath)}>{t('acceptInvitation.signIn')}</Link>
          </Button>
        </div>
      );
    case 'accept':
      return (
        <NoteAndAction note={t('acceptInvitation.continueAs', { email: action.email })} busy={busy} onClick={onAccept}>
          {busy ? t('acceptInvitation.accepting') : t('acceptInvitation.accept')}
        </NoteAndAction>
      );
    case 'change-account':
      return (
        <NoteAndAction note={t('acceptInvitation.wrongAccount', { email: action.email })} busy={busy} onClick={onChangeAccount}>
          {t('acceptInvitation.changeAccount')}
        </NoteAndAction>
      );
    default: {
      const unexpected: never = action;
      throw new Error(`unexpected invitation action ${JSON.stringify(unexpected)}`);
    }
  }
}

export function AcceptInvitationPage() {
  const { t } = useTexts('auth');
  const errorText = useApiErrorText();
  const formatters = useFormatters();
  const invitationId = useParams().invitationId ?? '';
  // The way back here keeps the id exactly as the address has it.
  const { pathname } = useLocation();
  const returnPath = `${INVITATION_PATH_PREFIX}${pathname.startsWith(INVITATION_PATH_PREFIX) ? pathname.slice(INVITATION_PATH_PREFIX.length).replace(/\/+$/, '') : ''}`;
  const session = useAuthSession();
  const userId = session.data?.user.id ?? '';
  const [refreshes, setRefreshes] = useState(0);
  const loadKey = `${userId}:${String(refreshes)}`;
  const previewState = useInvitationPreview(invitationId, loadKey);
  const preview = previewState?.status === 'ready' ? previewState.data : null;
  const actions = useInvitationActions(invitationId, returnPath, loadKey, preview?.recipientMatches === true);

  const actionError = actions.failure?.loadKey === loadKey ? actions.failure.error : null;
  const error = actionError ?? (previewState?.status === 'error' ? LOAD_FAILED : null);
  const view = invitationPageView({
    preview,
    sessionPending: session.isPending && session.data === null,
    sessionEmail: session.data?.user.email ?? null,
    hasError: error !== null,
  });

  return (
    <AuthLayout>
      <div data-slot="accept-invitation-page" className="grid gap-6">
        <BrandMark format="signature" treatment="color" className="h-7 w-auto self-start" />
        <h1 className="text-2xl font-semibold tracking-tight break-words">
          {view.organization !== null ? t('acceptInvitation.title', { organization: view.organization }) : t('acceptInvitation.titleFallback')}
        </h1>
        {view.loading && (
          <p role="status" className="text-sm text-muted-foreground">
            {t('acceptInvitation.loading')}
          </p>
        )}
        {view.closedStatus !== null && <p className="text-sm text-muted-foreground">{t(`acceptInvitation.status.${view.closedStatus}`)}</p>}
        {view.pending !== null && (
          <div className="grid gap-4">
            <div className="grid gap-1 text-sm text-muted-foreground">
              <p>{t('acceptInvitation.forEmail', { email: view.pending.maskedEmail })}</p>
              {view.pending.expiresAt !== null && <p>{t('acceptInvitation.expires', { date: formatters.dateTime(view.pending.expiresAt) })}</p>}
            </div>
            <ActionBlock
              action={view.pending.action}
              returnPath={returnPath}
              busy={actions.busy}
              onAccept={() => void actions.accept()}
              onChangeAccount={() => void actions.changeAccount()}
            />
          </div>
        )}
        {error !== null && (
          <Alert variant="destructive">
            <AlertDescription className="flex flex-col items-start gap-2">
              {errorText(error)}
              <Button type="button" variant="secondary" size="sm" disabled={actions.busy} onClick={() => setRefreshes((value) => value + 1)}>
                {t('acceptInvitation.refresh')}
              </Button>
            </AlertDescription>
          </Alert>
        )}
        <Link to={view.leave} className={mergeClassNames(TEXT_LINK_CLASSES, 'justify-self-start text-sm underline')}>
          {t('acceptInvitation.leave')}
        </Link>
      </div>
    </AuthLayout>
  );
}
