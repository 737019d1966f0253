// Makes sure the session has an active organization before the page shows: it activates the only
// organization on its own, lets the user choose among several or create one, then hands over to
// the preparation gate of the active organization.
import { LogOut } from 'lucide-react';
import { useEffect, useRef, useState, type SyntheticEvent, type ReactNode } from 'react';
import { Button, Input, Label, useTexts } from '../../platform';
import {
  authClient,
  dispatchOrganizationChanged,
  organizationRoleMap,
  readActiveOrganization,
  refetchActiveOrganization,
  refetchOrganizationList,
  setActiveOrganization,
  useActiveOrganization,
  useListOrganizations,
  useMyOrganizations,
  type Organization,
} from '../auth';
import { AppBootLoading } from './AppBootLoading';
import { BetaAccessGate } from './BetaAccessGate';
import { minimumBootLoading } from './bootLoading';
import { GateCard, GateError } from './GateCard';
import { OrganizationChooser } from './OrganizationChooser';
import { OrganizationPreparationGate } from './OrganizationPreparationGate';
import { makeOrganizationSlug } from './organizationSlug';
import { signOutAndLeave } from './signOutAndLeave';

export const AUTOMATIC_ACTIVATION_FAILED = 'Your organization could not be activated. Try again.';
export const ACTIVATION_FAILED = 'The organization could not be activated. Try again.';
export const CREATION_FAILED = 'The organization could not be created. Try again.';

export interface OrganizationGateProps {
  children: ReactNode;
  /** When the session gate first showed (milliseconds since the epoch). */
  firstDisplayAt: number;
  sessionId: string;
}

/** Re-reads the active organization; true when it is the one given. */
async function becameActive(organizationId: string): Promise<boolean> {
  const active: Organization | null = await readActiveOrganization();
  return active?.id === organizationId;
}

function SignOutButton() {
  return (
    <Button type="button" variant="ghost" className="w-full" onClick={() => void signOutAndLeave()}>
      <LogOut aria-hidden="true" />
      Sign out
    </Button>
  );
}

export function OrganizationGate({ children, firstDisplayAt, sessionId }: OrganizationGateProps) {
  const { t } = useTexts('auth');
  const active = useActiveOrganization();
  const list = useListOrganizations();
  const [name, setName] = useState('');
  const [busy, setBusy] = useState(false);
  const [errorText, setErrorText] = useState<string | null>(null);
  const [minimumElapsed, setMinimumElapsed] = useState(() => Date.now() - firstDisplayAt >= minimumBootLoading());
  const [reloadCount, setReloadCount] = useState(0);
  const [settledKey, setSettledKey] = useState<string | null>(null);
  const automaticallyActivated = useRef<string | null>(null);
  // An organization that was created but could not be made active: trying again activates it
  // instead of creating a second one, so the form shows its name fixed.
  const [createdButInactive, setCreatedButInactive] = useState<{ id: string; name: string } | null>(null);
  const busyNow = useRef(false);
  const mounted = useRef(true);
  // Read through a function: the value changes across awaits.
  const isMounted = () => mounted.current;

  const readKey = `${sessionId}:${reloadCount}`;
  const settled = settledKey === readKey;

  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);

  useEffect(() => {
    let current = true;
    void Promise.all([refetchActiveOrganization(), refetchOrganizationList()]).then(() => {
      if (current) setSettledKey(readKey);
    });
    return () => {
      current = false;
    };
  }, [readKey]);

  useEffect(() => {
    if (minimumElapsed) return;
    const timer = setTimeout(() => setMinimumElapsed(true), Math.max(0, firstDisplayAt + minimumBootLoading() - Date.now()));
    return () => clearTimeout(timer);
  }, [minimumElapsed, firstDisplayAt]);

  const organizations = list.data ?? [];
  const activeOrganization = active.data;
  // A read that fails before anything was read stops the gate; a failed re-read in the background
  // keeps what was read before, so the user's page stays.
  const failed = (active.error !== null && active.data === null) || (list.error !== null && list.data === null);
  const pending = active.isPending || list.isPending;
  const onlyOrganization = organizations.length === 1 ? organizations[0] : undefined;

  const begin = (): boolean => {
    if (busyNow.current) return false;
    busyNow.current = true;
    setBusy(true);
    setErrorText(null);
    return true;
  };
  const end = () => {
    busyNow.current = false;
    if (mounted.current) setBusy(false);
  };

  useEffect(() => {
    if (!settled || failed || pending || activeOrganization || !onlyOrganization || busyNow.current) return;
    const organizationId = onlyOrganization.id;
    if (automaticallyActivated.current === organizationId) return;
    automaticallyActivated.current = organizationId;
    void (async () => {
      if (!begin()) return;
      try {
        await setActiveOrganization(organizationId);
        if (!isMounted()) return;
        dispatchOrganizationChanged();
        // An activation that the server accepted but that left no organization active would
        // otherwise keep the loading screen up for ever.
        const activated = await becameActive(organizationId);
        if (isMounted() && !activated) setErrorText(AUTOMATIC_ACTIVATION_FAILED);
      } catch {
        if (isMounted()) setErrorText(AUTOMATIC_ACTIVATION_FAILED);
      } finally {
        end();
      }
    })();
  });

  const choose = async (organizationId: string) => {
    if (!begin()) return;
    try {
      await setActiveOrganization(organizationId);
      const activated = await becameActive(organizationId);
      dispatchOrganizationChanged();
      if (isMounted() && !activated) setErrorText(ACTIVATION_FAILED);
    } catch {
      if (isMounted()) setErrorText(ACTIVATION_FAILED);
    } finally {
      end();
    }
  };

  const create = async (organizationName: string) => {
    if (organizationName === '' || !begin()) return;
    try {
      let organizationId = createdButInactive?.id ?? null;
      if (organizationId === null) {
        const { data, error } = await authClient.organization.create({
          name: organizationName,
          slug: makeOrganizationSlug(organizationName),
        });
        const created = data as { id?: unknown } | null;
        if (error || typeof created?.id !== 'string') throw new Error('The organization was not created');
        organizationId = created.id;
        setCreatedButInactive({ id: organizationId, name: organizationName });
      }
      await setActiveOrganization(organizationId);
      const [, activated] = await Promise.all([refetchOrganizationList(), becameActive(organizationId)]);
      if (!activated) throw new Error('The organization did not become active');
      setCreatedButInactive(null);
      dispatchOrganizationChanged();
    } catch {
      if (isMounted()) setErrorText(CREATION_FAILED);
    } finally {
      end();
    }
  };

  const roles = useMyOrganizations(settled && !activeOrganization && organizations.length > 1);

  if (!settled) return <AppBootLoading />;
  if (failed) {
    return (
      <GateCard>
        <GateError>{t('beta.error')}</GateError>
        <Button type="button" className="w-full" onClick={() => setReloadCount((value) => value + 1)}>
          {t('beta.retry')}
        </Button>
      </GateCard>
    );
  }
  if (activeOrganization && minimumElapsed) {
    return (
      <OrganizationPreparationGate key={activeOrganization.id} organizationId={activeOrganization.id}>
        {children}
      </OrganizationPreparationGate>
    );
  }
  if (pending || (onlyOrganization && errorText === null)) return <AppBootLoading />;
  if (activeOrganization) return <AppBootLoading />;
  if (organizations.length > 1) {
    return (
      <GateCard>
        <OrganizationChooser
          organizations={organizations}
          roles={organizationRoleMap(roles ?? [])}
          activeOrganizationId={null}
          busy={busy}
          errorText={errorText}
          loading={false}
          onSelect={(organizationId) => void choose(organizationId)}
          footer={<SignOutButton />}
        />
      </GateCard>
    );
  }
  if (onlyOrganization) {
    return (
      <GateCard>
        <h1 className="text-lg font-semibold">We could not prepare your organization</h1>
        <GateError>{errorText}</GateError>
        <Button type="button" className="w-full" disabled={busy} onClick={() => void choose(onlyOrganization.id)}>
          Retry
        </Button>
      </GateCard>
    );
  }

  const submit = (event: SyntheticEvent<HTMLFormElement>) => {
    event.preventDefault();
    void create(name.trim());
  };
  return (
    <BetaAccessGate onCreate={(organizationName) => void create(organizationName)} busy={busy} errorText={errorText}>
      <GateCard>
        <div className="flex flex-col gap-1">
          <h1 className="text-lg font-semibold">Create your organization</h1>
          <p className="text-sm text-muted-foreground">You need an organization to access projects, usage, and settings.</p>
        </div>
        {errorText !== null && (
          <GateError>{errorText}</GateError>
        )}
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
  );
}
