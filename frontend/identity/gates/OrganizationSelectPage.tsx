// "/organizations/select": the user's organizations, the active one marked; choosing another makes
// it active (the setup machine's step, as the organization gate takes it) and opens the default
// landing page.
import { ArrowLeft } from 'lucide-react';
import { Link, useNavigate } from 'react-router';
import { DEFAULT_LANDING_PATH } from '../../platform/routing';
import { Button } from '../../platform/ui';
import { useActiveOrganization, useListOrganizations } from '../auth/authStores';
import { useMyOrganizations } from '../auth/myOrganizations';
import { organizationRoleMap } from '../auth/organizationRoles';
import { GateCard } from './GateCard';
import { OrganizationChooser } from './OrganizationChooser';
import { useOrganizationSetup } from './useOrganizationSetup';

export function OrganizationSelectPage() {
  const navigate = useNavigate();
  const list = useListOrganizations();
  const active = useActiveOrganization();
  const memberships = useMyOrganizations(true);
  const [setup, { busy, errorText }] = useOrganizationSetup();
  const activeOrganizationId = active.data?.id ?? null;

  const choose = async (organizationId: string) => {
    if (organizationId === activeOrganizationId) return;
    if (await setup.choose(organizationId)) void navigate(DEFAULT_LANDING_PATH);
  };

  return (
    <GateCard>
      <OrganizationChooser
        organizations={list.data ?? []}
        roles={organizationRoleMap(memberships ?? [])}
        activeOrganizationId={activeOrganizationId}
        busy={busy}
        errorText={errorText}
        loading={list.isPending}
        onSelect={(organizationId) => void choose(organizationId)}
        footer={
          <Button asChild variant="ghost" className="w-full">
            <Link to={DEFAULT_LANDING_PATH}>
              <ArrowLeft aria-hidden="true" />
              Back to the application
            </Link>
          </Button>
        }
      />
    </GateCard>
  );
}
