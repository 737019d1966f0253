// Invitations: the form for an administrator (the address is kept after a failure and cleared
// after a success), and for everyone the pending invitations with their end.
import { useState, type SyntheticEvent } from 'react';
import { useFormatters, useTexts } from '../../platform/i18n';
import { Badge, Button, Input, Label } from '../../platform/ui';
import type { OrganizationInvitation } from '../auth/authStores';
import { SettingsCard } from '../settings/SettingsCard';

export interface InvitationsCardProps {
  invitations: readonly OrganizationInvitation[];
  isAdmin: boolean;
  /** A change of the page runs: the button is disabled. */
  changing: boolean;
  sending: boolean;
  /** Sends the invitation; resolves true when it was sent. */
  onInvite: (email: string) => Promise<boolean>;
}

export function InvitationsCard({ invitations, isAdmin, changing, sending, onInvite }: InvitationsCardProps) {
  const { t } = useTexts('members');
  const formatters = useFormatters();
  const [email, setEmail] = useState('');
  const pending = invitations.filter((invitation) => invitation.status === 'pending');
  const submit = async (event: SyntheticEvent<HTMLFormElement>) => {
    event.preventDefault();
    const address = email.trim();
    if (address === '') return;
    if (await onInvite(address)) setEmail('');
  };
  return (
    <SettingsCard title={t('invitations.title')} description={t('invitations.description')} contentClassName="flex flex-col gap-4">
      {isAdmin ? (
        <form className="flex flex-col gap-2 sm:flex-row sm:items-end" aria-label={t('invitations.title')} onSubmit={(event) => void submit(event)}>
          <div className="flex min-w-0 flex-1 flex-col gap-1.5">
            <Label htmlFor="invitation-email">{t('invitations.emailLabel')}</Label>
            <Input
              id="invitation-email"
              type="email"
              autoComplete="off"
              placeholder={t('invitations.emailPlaceholder')}
              value={email}
              onChange={(event) => setEmail(event.target.value)}
            />
          </div>
          <Button type="submit" disabled={changing}>
            {sending ? t('invitations.sending') : t('invitations.send')}
          </Button>
        </form>
      ) : (
        <p className="text-sm text-muted-foreground">{t('invitations.denied')}</p>
      )}
      <section aria-label={t('invitations.pendingTitle')} className="flex flex-col gap-2">
        {pending.length === 0 ? (
          <p className="text-sm text-muted-foreground">{t('invitations.none')}</p>
        ) : (
          <ul className="flex flex-col divide-y rounded-md border">
            {pending.map((invitation) => (
              <li key={invitation.id} className="flex items-center justify-between gap-3 px-3 py-2 text-sm">
                <span className="flex min-w-0 flex-col">
                  <span className="truncate font-medium">{invitation.email}</span>
                  {invitation.expiresAt ? (
                    <span className="text-xs text-muted-foreground">
                      {t('invitations.expires', { date: formatters.dateTime(invitation.expiresAt, { timeZone: 'UTC' }) })}
                    </span>
                  ) : null}
                </span>
                <Badge variant="warning">{t('invitations.pending')}</Badge>
              </li>
            ))}
          </ul>
        )}
      </section>
    </SettingsCard>
  );
}
