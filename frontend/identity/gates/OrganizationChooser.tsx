import { Check } from 'lucide-react';
import type { ReactNode } from 'react';
import { useTexts } from '../../platform/i18n';
import { Button } from '../../platform/ui';
import type { OrganizationSummary } from '../auth/authStores';
import { initialsOf, organizationSubtitle } from '../auth/organizationRoles';
import { GateError } from './GateCard';

export interface OrganizationChooserProps {
  organizations: readonly OrganizationSummary[];
  /** The user's role text by organization id. */
  roles: ReadonlyMap<string, string>;
  activeOrganizationId: string | null;
  busy: boolean;
  errorText: string | null;
  loading: boolean;
  footer?: ReactNode;
  onSelect: (organizationId: string) => void;
}

export function OrganizationChooser({
  organizations,
  roles,
  activeOrganizationId,
  busy,
  errorText,
  loading,
  footer,
  onSelect,
}: OrganizationChooserProps) {
  const { t } = useTexts('common');
  const labels = { admin: t('identity.roleAdmin'), member: t('identity.roleMember') };
  // The chooser's first focus: the active organization when it is listed, else the first.
  const firstFocusId = organizations.find((organization) => organization.id === activeOrganizationId)?.id ?? organizations[0]?.id;
  return (
    <div data-slot="organization-chooser" className="flex flex-col gap-4">
      <div className="flex flex-col gap-1">
        <h1 className="text-lg font-semibold">Choose an organization</h1>
        <p className="text-sm text-muted-foreground">
          Select the workspace where you want to work. You can change it later from your account menu.
        </p>
      </div>
      {errorText !== null && (
        <GateError>{errorText}</GateError>
      )}
      {loading ? (
        <p className="text-sm text-muted-foreground">Loading organizations…</p>
      ) : organizations.length === 0 ? (
        <p className="text-sm text-muted-foreground">No organizations available.</p>
      ) : (
        <ul className="flex flex-col gap-2">
          {organizations.map((organization) => {
            const current = organization.id === activeOrganizationId;
            const subtitle = organizationSubtitle(organization, organizations, roles.get(organization.id), labels);
            return (
              <li key={organization.id}>
                <Button
                  type="button"
                  variant="outline"
                  disabled={busy}
                  aria-current={current ? 'true' : undefined}
                  autoFocus={organization.id === firstFocusId}
                  className="h-auto w-full justify-start rounded-lg px-3 py-2 text-left"
                  onClick={() => onSelect(organization.id)}
                >
                  <span
                    aria-hidden="true"
                    className="inline-flex size-8 shrink-0 items-center justify-center rounded-full bg-primary/10 text-xs font-medium text-primary-ink"
                  >
                    {initialsOf(organization.name)}
                  </span>
                  <span className="flex min-w-0 flex-1 flex-col">
                    <span className="truncate">{organization.name}</span>
                    {subtitle !== '' && <span className="truncate text-xs text-muted-foreground">{subtitle}</span>}
                  </span>
                  {current && <Check aria-hidden="true" data-slot="current-organization" />}
                </Button>
              </li>
            );
          })}
        </ul>
      )}
      {footer}
    </div>
  );
}
