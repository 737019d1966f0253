// Makes sure the session has an active organization before the page shows: it activates the only
// organization on its own, lets the user choose among several or create one, then hands over to
// the preparation gate of the active organization. The workflow is the setup machine's
// (OrganizationSetup.ts); the screen follows from organizationGateView.
import { LogOut } from 'lucide-react';
import { Suspense, lazy, useState, type ReactNode, type SyntheticEvent } from 'react';
import { Button, CoverablePage, Input, Label, OnDemandBoundary, useTexts } from '../../platform';
import { AppBootLoading } from './AppBootLoading';
import { GateCard, GateError } from './GateCard';
import { OrganizationPreparationGate } from './OrganizationPreparationGate';
import { signOutAndLeave } from './signOutAndLeave';
import type { OrganizationGateView } from './organizationGateView';
import { useOrganizationGate } from './useOrganizationGate';

// Only a member without an organization meets the access screen (and its application form), and
// only one with several and none active meets the chooser, so each loads when first needed instead
// of with the start of the page.
const BetaAccessGate = lazy(async () => ({ default: (await import('./BetaAccessGate')).BetaAccessGate }));
const OrganizationChooser = lazy(async () => ({ default: (await import('./OrganizationChooser')).OrganizationChooser }));

export interface OrganizationGateProps {
  children: ReactNode;
  /** When the session gate first showed (milliseconds since the epoch). */
  firstDisplayAt: number;
  sessionId: string;
  /** The organization the session names active, known before the gate's own reads answer. */
  sessionOrganizationId?: string | null;
}

function SignOutButton() {
  return (
    <Button type="button" variant="ghost" className="w-full" onClick={() => void signOutAndLeave()}>
      <LogOut aria-hidden="true" />
      Sign out
    </Button>
  );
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
            <GateCard>
              <OrganizationChooser
                organizations={organizations}
                roles={roles}
                activeOrganizationId={null}
                busy={busy}
                errorText={errorText}
                loading={false}
                onSelect={(organizationId) => void setup.choose(organizationId)}
                footer={<SignOutButton />}
              />
            </GateCard>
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
    case 'create': {
      const submit = (event: SyntheticEvent<HTMLFormElement>) => {
        event.preventDefault();
        void setup.create(name.trim());
      };
      return (
        <OnDemandBoundary>
          <Suspense fallback={<AppBootLoading />}>
            <BetaAccessGate onCreate={(organizationName) => void setup.create(organizationName)} busy={busy} errorText={errorText}>
              <GateCard>
                <div className="flex flex-col gap-1">
                  <h1 className="text-lg font-semibold">Create your organization</h1>
                  <p className="text-sm text-muted-foreground">You need an organization to access projects, usage, and settings.</p>
                </div>
                {errorText !== null && <GateError>{errorText}</GateError>}
                <form className="flex flex-col gap-3" onSubmit={submit}>
                  <div className="flex flex-col gap-1.5">
                    <Label htmlFor="organization-gate-name">Organization name</Label>
                    <Input
                      id="organization-gate-name"
                      required
                      autoComplete="organization"
                      value={createdButInactive?.name ?? name}
                      readOnly={createdButInactive !== null}
                      onChange={(event) => setName(event.target.value)}
                    />
                  </div>
                  <Button type="submit" className="w-full" disabled={busy}>
                    {busy ? 'Creating…' : 'Create and continue'}
                  </Button>
                </form>
                <SignOutButton />
              </GateCard>
            </BetaAccessGate>
          </Suspense>
        </OnDemandBoundary>
      );
    }
    default: {
      const unexpected: never = view;
      throw new Error(`unexpected gate screen ${JSON.stringify(unexpected)}`);
    }
  }
}
