// Holds the pages of an organization until the server reports its resources ready; "Try again"
// asks the server to prepare it again (it never creates another organization).
import type { ReactNode } from 'react';
import { useTexts } from '../../platform/i18n';
import { BrandMark, Button } from '../../platform/ui';
import { GateError } from './GateCard';
import { useOrganizationPreparation } from './useOrganizationPreparation';

export interface OrganizationPreparationGateProps {
  organizationId: string;
  children: ReactNode;
}

export function OrganizationPreparationGate({ organizationId, children }: OrganizationPreparationGateProps) {
  const { t } = useTexts('auth');
  const { ready, failed, retrying, retry } = useOrganizationPreparation(organizationId);

  if (ready) return <>{children}</>;
  return (
    <div data-slot="organization-preparation" className="flex min-h-screen items-center justify-center bg-background p-6">
      <div className="flex w-full max-w-sm flex-col items-center gap-4 text-center">
        <BrandMark format="signature" className="h-8 w-auto" />
        <h1 className="text-lg font-semibold">{t('beta.preparing')}</h1>
        <p aria-live="polite" className="text-sm text-muted-foreground">
          {t('beta.preparingBody')}
        </p>
        {failed && <GateError>{t('beta.error')}</GateError>}
        <Button type="button" variant="outline" disabled={retrying} onClick={retry}>
          {retrying ? t('beta.busy') : t('beta.retry')}
        </Button>
      </div>
    </div>
  );
}
