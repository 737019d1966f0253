import { useEffect, useState, useSyncExternalStore } from 'react';
import { OrganizationSetup, type OrganizationSetupState } from './OrganizationSetup';

/** A setup machine for the view, and its state; the machine is disposed with the view. */
export function useOrganizationSetup(): [OrganizationSetup, OrganizationSetupState] {
  const [setup] = useState(() => new OrganizationSetup());
  useEffect(() => () => setup.dispose(), [setup]);
  return [setup, useSyncExternalStore(setup.subscribe, setup.snapshot, setup.snapshot)];
}
