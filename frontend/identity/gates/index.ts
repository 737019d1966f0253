// The session and organization gates, the organization select page and the slug rule.
export { AppBootLoading } from './AppBootLoading';
export { BetaAccessGate, readAccessState, type AccessMode, type AccessState, type BetaAccessGateProps } from './BetaAccessGate';
export { MIN_BOOT_LOADING_MS, setMinimumBootLoadingForTesting } from './bootLoading';
export { GateCard, type GateCardProps } from './GateCard';
export { OrganizationChooser, type OrganizationChooserProps } from './OrganizationChooser';
export { OrganizationGate, type OrganizationGateProps } from './OrganizationGate';
export { OrganizationPreparationGate, preparationDelayMs, type OrganizationPreparationGateProps } from './OrganizationPreparationGate';
export { OrganizationSelectPage } from './OrganizationSelectPage';
export { makeOrganizationSlug, organizationSlugBase } from './organizationSlug';
export { SessionGate, type SessionGateProps } from './SessionGate';
