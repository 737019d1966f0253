// Where the user's closed-beta application stands, with the ways to change or withdraw it.
import { useTexts } from '../../platform/i18n';
import { Button } from '../../platform/ui';
import type { AccessState, BetaAccessApplication } from './accessState';
import { applicationStatusView } from './betaAccessView';
import { BetaSection } from './BetaSection';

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
    <BetaSection
      slot="beta-application-status"
      live
      badge={t(`beta.status.${application.status}`)}
      badgeVariant={view.badgeVariant}
      title={t(`beta.${view.heading}`)}
      body={t(`beta.${view.body}`)}
    >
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
    </BetaSection>
  );
}
