// Opening a project of another of the user's organizations makes that organization the active one,
// so the project's page loads under the organization that owns it.
import { Fragment, useEffect, useLayoutEffect, useRef, useState, type ReactNode } from 'react';
import { useLocation } from 'react-router';
import {
  dispatchOrganizationChanged,
  fetchOrganizationForProject,
  refetchSession,
  setActiveOrganization,
  useAuthSession,
} from '../identity';
import type { OrganizationSummary } from '../identity/contracts';
import { createLatestLoad, type LatestLoad } from '../platform/cache';
import { useTexts } from '../platform/i18n';
import { LoadingIndicator, toast } from '../platform/ui';
import { projectIdFromPath } from './workspaceScope';

export interface ProjectOrganizationFollowerProps {
  children: ReactNode;
}

type SwitchOrganization = (organization: OrganizationSummary, projectId: string) => Promise<void>;

export function ProjectOrganizationFollower({ children }: ProjectOrganizationFollowerProps) {
  const { pathname } = useLocation();
  const { data } = useAuthSession();
  const { t } = useTexts('common');
  const activeOrganizationId = data?.session.activeOrganizationId ?? null;
  const projectId = projectIdFromPath(pathname);

  // Each (active organization, project) pair is tried once for the life of the follower.
  const attempted = useRef(new Set<string>());
  const busy = useRef(false);
  const mounted = useRef(false);
  const lookup = useRef<LatestLoad | null>(null);
  const switchOrganization = useRef<SwitchOrganization>(async () => {});
  const [switchingTo, setSwitchingTo] = useState<OrganizationSummary | null>(null);
  const [generation, setGeneration] = useState(0);

  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
      lookup.current?.drop();
    };
  }, []);

  useLayoutEffect(() => {
    switchOrganization.current = async (organization, switchedProjectId) => {
      busy.current = true;
      setSwitchingTo(organization);
      try {
        try {
          await setActiveOrganization(organization.id);
        } catch {
          // The page stays under the current organization; the user can try again from the notice.
          if (mounted.current) {
            toast.error(t('organizationSwitch.failed', { name: organization.name }), t('organizationSwitch.failedDescription'), {
              label: t('organizationSwitch.retry'),
              onClick: () => {
                if (mounted.current && !busy.current) void switchOrganization.current(organization, switchedProjectId);
              },
            });
          }
          return;
        }
        if (!mounted.current) return;
        attempted.current.add(`${organization.id}:${switchedProjectId}`);
        dispatchOrganizationChanged();
        await refetchSession().catch(() => undefined);
        toast.success(t('organizationSwitch.switched', { name: organization.name }), organization.slug);
        setGeneration((value) => value + 1);
      } finally {
        busy.current = false;
        if (mounted.current) setSwitchingTo(null);
      }
    };
  });

  useEffect(() => {
    // A lookup answers only for the address it was asked on: any other project, a page outside
    // the projects or another organization drops its answer.
    lookup.current?.drop();
    if (projectId === null || activeOrganizationId === null || busy.current) return;
    const attemptKey = `${activeOrganizationId}:${projectId}`;
    if (attempted.current.has(attemptKey)) return;
    const latest = createLatestLoad<OrganizationSummary | null>({
      load: (signal) => fetchOrganizationForProject(projectId, signal),
      take: (organization) => {
        if (!mounted.current || busy.current || organization === null) return;
        attempted.current.add(attemptKey);
        if (organization.id === activeOrganizationId) return;
        void switchOrganization.current(organization, projectId);
      },
    });
    lookup.current = latest;
    void latest.run();
  }, [projectId, activeOrganizationId]);

  if (switchingTo !== null) {
    return (
      <div data-slot="organization-switch" className="flex h-full min-h-0 items-center justify-center p-6">
        <LoadingIndicator message={t('organizationSwitch.switching', { name: switchingTo.name })} />
      </div>
    );
  }
  return <Fragment key={generation}>{children}</Fragment>;
}
