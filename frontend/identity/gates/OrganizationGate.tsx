// Makes sure the session has an active organization before the page shows: it activates the only
// organization on its own, lets the user choose among several or create one, then hands over to
// the preparation gate of the active organization. The workflow is the setup machine's
// (OrganizationSetup.ts); the screen follows from organizationGateView.
import { Suspense, lazy, useState, type ReactNode } from 'react';
import { useTexts } from '../../platform/i18n';
import { CoverablePage, OnDemandBoundary } from '../../platform/routing';
import { Button } from '../../platform/ui';
import { AppBootLoading } from './AppBootLoading';
import { GateCard, GateError } from './GateCard';
import { OrganizationPreparationGate } from './OrganizationPreparationGate';
import type { OrganizationGateView } from './organizationGateView';
import { useOrganizationGate } from './useOrganizationGate';

// Only a member without an organization meets the access screen (and its creation form), and only
// one with several and none active meets the chooser, so their code loads when first needed
// instead of with the start of the page.
const organizationGateScreens = () => import('./OrganizationGateScreens');
const OrganizationChooserScreen = lazy(async () => ({ default: (await organizationGateScreens()).OrganizationChooserScreen }));
const OrganizationCreateScreen = lazy(async () => ({ default: (await organizationGateScreens()).OrganizationCreateScreen }));

export interface OrganizationGateProps {
  children: ReactNode;
  /** When the session gate first showed (milliseconds since the epoch). */
  firstDisplayAt: number;
  sessionId: string;
  /** The organization the session names active, known before the gate's own reads answer. */
  sessionOrganizationId?: string | null;
}

export function OrganizationGate({ children, firstDisplayAt, sessionId, sessionOrganizationId = null }: OrganizationGateProps) {
  const { view, ...gate } = useOrganizationGate(firstDisplayAt, sessionId, sessionOrganizationId);
  // The organization's page (behind its preparation gate) keeps one place in the tree: rendered
  // covered by the loading screen while the screen waits out its minimum, then shown as it is.
  // Covered, it reads what it needs and loads its modules, but shows nothing and takes no focus,
  // so that the page is ready, with the focus where it belongs, when the screen goes.
  const pageOrganizationId = view.screen === 'preparation' ? view.organizationId : view.screen === 'loading' ? view.pageBehind : null;
  return (
    <>
      {view.screen !== 'preparation' && <GateScreen view={view} {...gate} />}
      {pageOrganizationId !== null && (
        <CoverablePage key={pageOrganizationId} covered={view.screen !== 'preparation'}>
          <OrganizationPreparationGate organizationId={pageOrganizationId}>{children}</OrganizationPreparationGate>
        </CoverablePage>
      )}
    </>
  );
}

type GateScreenProps = Omit<ReturnType<typeof useOrganizationGate>, 'view'> & {
  view: Exclude<OrganizationGateView, { screen: 'preparation' }>;
};

/** Every screen of the gate but the organization's page. */
function GateScreen({ view, setup, setupState, organizations, roles, retryReads }: GateScreenProps) {
  const { t } = useTexts('auth');
  const [name, setName] = useState('');
  const { busy, errorText, createdButInactive } = setupState;

  switch (view.screen) {
    case 'loading':
      return <AppBootLoading />;
    case 'read-failed':
      return (
        <GateCard>
          <GateError>{t('beta.error')}</GateError>
          <Button type="button" className="w-full" onClick={retryReads}>
            {t('beta.retry')}
          </Button>
        </GateCard>
      );
    case 'chooser':
      return (
        <OnDemandBoundary>
          <Suspense fallback={<AppBootLoading />}>
            <OrganizationChooserScreen
              organizations={organizations}
              roles={roles}
              busy={busy}
              errorText={errorText}
              onSelect={(organizationId) => void setup.choose(organizationId)}
            />
          </Suspense>
        </OnDemandBoundary>
      );
    case 'retry-only': {
      const { organizationId } = view;
      return (
        <GateCard>
          <h1 className="text-lg font-semibold">We could not prepare your organization</h1>
          <GateError>{errorText}</GateError>
          <Button type="button" className="w-full" disabled={busy} onClick={() => void setup.choose(organizationId)}>
            Retry
          </Button>
        </GateCard>
      );
    }
    case 'create':
      return (
        <OnDemandBoundary>
          <Suspense fallback={<AppBootLoading />}>
            <OrganizationCreateScreen
              name={name}
              onNameChange={setName}
              createdName={createdButInactive?.name ?? null}
              busy={busy}
              errorText={errorText}
              onCreate={(organizationName) => void setup.create(organizationName)}
            />
          </Suspense>
        </OnDemandBoundary>
      );
    default: {
      const unexpected: never = view;
      throw new Error(`unexpected gate screen ${JSON.stringify(unexpected)}`);
    }
  }
}
