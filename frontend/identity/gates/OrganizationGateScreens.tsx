// The organization gate's two screens that only some members meet: the chooser among several
// organizations, and the creation form inside the access screen. They load together the first time
// either shows, so the start of the page carries neither.
import { LogOut } from 'lucide-react';
import type { SyntheticEvent } from 'react';
import { Button, Input, Label } from '../../platform/ui';
import type { OrganizationSummary } from '../auth/authStores';
import { BetaAccessGate } from './BetaAccessGate';
import { GateCard, GateError } from './GateCard';
import { OrganizationChooser } from './OrganizationChooser';
import { signOutAndLeave } from './signOutAndLeave';

function SignOutButton() {
  return (
    <Button type="button" variant="ghost" className="w-full" onClick={() => void signOutAndLeave()}>
      <LogOut aria-hidden="true" />
      Sign out
    </Button>
  );
}

export interface OrganizationChooserScreenProps {
  organizations: readonly OrganizationSummary[];
  roles: ReadonlyMap<string, string>;
  busy: boolean;
  errorText: string | null;
  onSelect: (organizationId: string) => void;
}

export function OrganizationChooserScreen({ organizations, roles, busy, errorText, onSelect }: OrganizationChooserScreenProps) {
  return (
    <GateCard>
      <OrganizationChooser
        organizations={organizations}
        roles={roles}
        activeOrganizationId={null}
        busy={busy}
        errorText={errorText}
        loading={false}
        onSelect={onSelect}
        footer={<SignOutButton />}
      />
    </GateCard>
  );
}

export interface OrganizationCreateScreenProps {
  /** The name typed so far; the gate keeps it, so it outlives a moment on another screen. */
  name: string;
  onNameChange: (name: string) => void;
  /** The organization made but not yet active: its name shows and can no longer change. */
  createdName: string | null;
  busy: boolean;
  errorText: string | null;
  onCreate: (name: string) => void;
}

export function OrganizationCreateScreen({ name, onNameChange, createdName, busy, errorText, onCreate }: OrganizationCreateScreenProps) {
  const submit = (event: SyntheticEvent<HTMLFormElement>) => {
    event.preventDefault();
    onCreate(name.trim());
  };
  return (
    <BetaAccessGate onCreate={onCreate} busy={busy} errorText={errorText}>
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
              value={createdName ?? name}
              readOnly={createdName !== null}
              onChange={(event) => onNameChange(event.target.value)}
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
