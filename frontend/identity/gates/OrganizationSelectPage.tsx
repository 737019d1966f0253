// "/organizations/select": the user's organizations, the active one marked; choosing another makes
// it active and opens the default landing page.
import { ArrowLeft } from 'lucide-react';
import { useRef, useState } from 'react';
import { Link, useNavigate } from 'react-router';
import { Button, DEFAULT_LANDING_PATH } from '../../platform';
import {
  dispatchOrganizationChanged,
  organizationRoleMap,
  refetchActiveOrganization,
  setActiveOrganization,
  useActiveOrganization,
  useListOrganizations,
  useMyOrganizations,
} from '../auth';
import { GateCard } from './GateCard';
import { OrganizationChooser } from './OrganizationChooser';
import { ACTIVATION_FAILED } from './OrganizationGate';

export function OrganizationSelectPage() {
  const navigate = useNavigate();
  const list = useListOrganizations();
  const active = useActiveOrganization();
  const memberships = useMyOrganizations(true);
  const [busyId, setBusyId] = useState<string | null>(null);
  const [errorText, setErrorText] = useState<string | null>(null);
  const running = useRef(false);
  const activeOrganizationId = active.data?.id ?? null;

  const choose = async (organizationId: string) => {
    if (running.current || organizationId === activeOrganizationId) return;
    running.current = true;
    setBusyId(organizationId);
    setErrorText(null);
    try {
      await setActiveOrganization(organizationId);
    } catch {
      setErrorText(ACTIVATION_FAILED);
      running.current = false;
      setBusyId(null);
      return;
    }
    dispatchOrganizationChanged();
    await refetchActiveOrganization();
    running.current = false;
    setBusyId(null);
    void navigate(DEFAULT_LANDING_PATH);
  };

  return (
    <GateCard>
      <OrganizationChooser
        organizations={list.data ?? []}
        roles={organizationRoleMap(memberships ?? [])}
        activeOrganizationId={activeOrganizationId}
        busy={busyId !== null}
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
