// In front of the organization creation form: when the server admits anyone ("open") the form
// shows; in the other access modes the user applies for closed-beta access, follows the
// application, opens invitations, and once approved creates their organization here.
import { useEffect, useRef, useState, type ReactNode, type SyntheticEvent } from 'react';
import { Link, useNavigate } from 'react-router';
import { useTexts } from '../../platform/i18n';
import { ROUTE_PATHS, routePath } from '../../platform/routing';
import { BrandMark, Button, FOCUS_RING_CLASSES, mergeClassNames } from '../../platform/ui';
import { postEmailVerification } from '../auth/emailVerificationApi';
import { AlertWithAction } from './AlertWithAction';
import type { AccessInvitation, AccessNotification } from './accessState';
import { ORGANIZATION_NAME_LENGTH } from './betaApplicationForm';
import { betaAccessSection, mailboxPreviews } from './betaAccessView';
import { BetaApplicationFormSection } from './BetaApplicationFormSection';
import { BetaApplicationStatus } from './BetaApplicationStatus';
import { BetaSection, OrganizationNameField } from './BetaSection';
import { signOutAndLeave } from './signOutAndLeave';
import { useBetaAccess } from './useBetaAccess';
import { WithdrawApplicationDialog } from './WithdrawApplicationDialog';

export interface BetaAccessGateProps {
  /** The organization creation form, shown when the access mode is open. */
  children: ReactNode;
  /** The creation step of the organization gate (takes the trimmed name). */
  onCreate: (name: string) => void;
  /** The organization gate is busy (creating). */
  busy: boolean;
  /** The organization gate's failure, if any. */
  errorText: string | null;
}

function InvitationList({ invitations }: { invitations: readonly AccessInvitation[] }) {
  const { t } = useTexts('auth');
  return (
    <section aria-labelledby="beta-invitations-title" className="flex flex-col gap-3 rounded-lg border border-border p-4">
      <h2 id="beta-invitations-title" className="text-sm font-semibold">
        {t('beta.invite')}
      </h2>
      <ul className="flex flex-col gap-2">
        {invitations.map((invitation) => (
          <li key={invitation.id} className="flex items-center justify-between gap-3 text-sm">
            <span className="min-w-0 font-medium break-words">{invitation.organizationName}</span>
            <Button asChild variant="outline" size="sm">
              <Link to={routePath('acceptInvitation', { invitationId: invitation.id })}>{t('beta.accept')}</Link>
            </Button>
          </li>
        ))}
      </ul>
    </section>
  );
}

function ApprovedSection({ suggestedName, busy, onCreate, onInvalid }: { suggestedName: string; busy: boolean; onCreate: (name: string) => void; onInvalid: () => void }) {
  const { t } = useTexts('auth');
  const [typed, setTyped] = useState<string | null>(null);
  const name = typed ?? suggestedName;
  const submit = (event: SyntheticEvent<HTMLFormElement>) => {
    event.preventDefault();
    const trimmed = name.trim();
    if (trimmed.length < ORGANIZATION_NAME_LENGTH.min || trimmed.length > ORGANIZATION_NAME_LENGTH.max) onInvalid();
    else onCreate(trimmed);
  };
  return (
    <BetaSection slot="beta-approved" badge={t('beta.status.approved')} badgeVariant="success" title={t('beta.approved')} body={t('beta.approvedBody')}>
      <form className="flex flex-col gap-4" onSubmit={submit}>
        <OrganizationNameField id="beta-approved-organization" label={t('beta.organization')} value={name} onChange={setTyped} />
        <Button type="submit" className="w-full" disabled={busy} aria-busy={busy || undefined}>
          {busy ? t('beta.creating') : t('beta.create')}
        </Button>
      </form>
    </BetaSection>
  );
}

/** E-mails that a development server kept instead of sending; subject and body are shown as plain text. */
function MailboxPreviews({ notifications }: { notifications: readonly AccessNotification[] }) {
  const { t } = useTexts('auth');
  return (
    <>
      {notifications.map((notification) => (
        <details key={notification.id} data-slot="beta-mailbox-preview" className="rounded-lg border border-border bg-sunken text-sm">
          <summary className={mergeClassNames('cursor-pointer rounded-lg px-4 py-3 font-medium', FOCUS_RING_CLASSES)}>
            {`${t('beta.mailbox')}: ${notification.subject ?? ''}`}
          </summary>
          <pre className="overflow-x-auto px-4 pb-4 font-mono text-xs whitespace-pre-wrap break-words text-muted-foreground">{notification.body ?? ''}</pre>
        </details>
      ))}
    </>
  );
}

export function BetaAccessGate({ children, onCreate, busy, errorText }: BetaAccessGateProps) {
  const { t } = useTexts('auth');
  const navigate = useNavigate();
  const beta = useBetaAccess();
  const { access, failed, actionFailures, requestBusy, editing } = beta;
  const errorAlert = useRef<HTMLDivElement>(null);

  // The alert stands above the forms: when an action of the user fails (here or in the organization
  // gate), bring it into view, since on a short window the button pressed may be far below it.
  useEffect(() => {
    if (actionFailures > 0) errorAlert.current?.scrollIntoView({ block: 'nearest' });
  }, [actionFailures]);
  useEffect(() => {
    if (errorText !== null) errorAlert.current?.scrollIntoView({ block: 'nearest' });
  }, [errorText]);

  if (access?.mode === 'open') return <>{children}</>;

  const startVerification = () => {
    postEmailVerification('start').then(
      () => void navigate(ROUTE_PATHS.verifyEmail),
      () => beta.fail(),
    );
  };
  const section = access === null ? null : betaAccessSection(access, editing);
  const application = access?.request ?? null;

  return (
    <div data-slot="beta-access-gate" className="flex min-h-dvh justify-center bg-background px-6 py-10">
      <div aria-busy={access === null || requestBusy || busy} className="flex w-full max-w-md flex-col gap-6">
        <BrandMark format="signature" treatment="color" className="h-8 w-auto self-start" />
        {access === null && !failed && <p className="text-sm text-muted-foreground">{t('beta.busy')}</p>}
        {(failed || errorText !== null) && (
          <div ref={errorAlert} className="scroll-mt-6">
            <AlertWithAction failure text={t('beta.error')} action={t('beta.retry')} onAction={beta.reload} />
          </div>
        )}
        {access !== null && access.invitations.length > 0 && <InvitationList invitations={access.invitations} />}
        {access !== null && !access.verified && (
          <AlertWithAction text={t('beta.verify')} action={t('beta.verifyAction')} onAction={startVerification} />
        )}
        {access !== null && section === 'approved' && (
          <ApprovedSection suggestedName={application?.organizationName ?? ''} busy={busy} onCreate={onCreate} onInvalid={beta.fail} />
        )}
        {access !== null && section === 'application-form' && (
          <BetaApplicationFormSection
            values={beta.form}
            accountEmail={access.email}
            existing={application !== null}
            editing={editing}
            busy={requestBusy}
            onChange={beta.changeForm}
            onSubmit={beta.apply}
            onCancel={beta.stopEditing}
          />
        )}
        {access !== null && section === 'status' && application !== null && (
          <BetaApplicationStatus application={application} mode={access.mode} accountEmail={access.email} onEdit={beta.startEditing} onWithdraw={beta.openWithdraw} />
        )}
        {section === 'paused' && <p className="text-sm text-muted-foreground">{t('beta.paused')}</p>}
        <MailboxPreviews notifications={mailboxPreviews(access)} />
        <div className="flex flex-wrap gap-2 border-t border-border pt-4">
          <Button type="button" variant="outline" onClick={beta.reload}>
            {t('beta.refresh')}
          </Button>
          <Button type="button" variant="ghost" onClick={() => void signOutAndLeave()}>
            {t('beta.signout')}
          </Button>
        </div>
      </div>
      <WithdrawApplicationDialog open={beta.withdrawOpen} busy={requestBusy} onDismiss={beta.closeWithdraw} onConfirm={beta.withdraw} />
    </div>
  );
}
