// Where the user's closed-beta application stands, with the ways to change or withdraw it.
import { Badge, Button, useTexts } from '../../platform';
import type { AccessState, BetaAccessApplication } from './accessState';
import { applicationStatusView } from './betaAccessView';

export interface BetaApplicationStatusProps {
  application: BetaAccessApplication;
  mode: AccessState['mode'];
  accountEmail: string;
  onEdit: () => void;
  onWithdraw: () => void;
}

export function BetaApplicationStatus({ application, mode, accountEmail, onEdit, onWithdraw }: BetaApplicationStatusProps) {
  const { t } = useTexts('auth');
  const view = applicationStatusView(application.status, mode);
  return (
    <section data-slot="beta-application-status" aria-live="polite" aria-labelledby="beta-status-title" className="flex flex-col gap-4">
      <Badge variant={view.badgeVariant}>{t(`beta.status.${application.status}`)}</Badge>
      <div className="flex flex-col gap-1">
        <h1 id="beta-status-title" className="text-2xl font-semibold tracking-tight">
          {t(`beta.${view.heading}`)}
        </h1>
        <p className="text-sm text-muted-foreground">{t(`beta.${view.body}`)}</p>
      </div>
      <dl className="grid gap-3 rounded-lg border border-border p-4 text-sm">
        <div className="grid gap-0.5">
          <dt className="text-muted-foreground">{t('beta.organization')}</dt>
          <dd className="font-medium break-words">{application.organizationName}</dd>
        </div>
        <div className="grid gap-0.5">
          <dt className="text-muted-foreground">{t('beta.email')}</dt>
          <dd className="font-medium break-words">{accountEmail}</dd>
        </div>
      </dl>
      {(view.editAction !== null || view.canWithdraw) && (
        <div className="flex flex-wrap gap-2">
          {view.editAction !== null && (
            <Button type="button" variant="outline" onClick={onEdit}>
              {t(`beta.${view.editAction}`)}
            </Button>
          )}
          {view.canWithdraw && (
            <Button type="button" variant="ghost" onClick={onWithdraw}>
              {t('beta.withdraw')}
            </Button>
          )}
        </div>
      )}
    </section>
  );
}
