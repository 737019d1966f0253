import { render, screen } from '@testing-library/react';
import { useLayoutEffect } from 'react';
import { MemoryRouter } from 'react-router';
import { afterEach, describe, expect, it } from 'vitest';
import { appSurfaceKinds, automation, inventoriesOf } from '../../testing/surfaceKinds';
import { startWorkspace } from './projectWorkspaceState';
import { ProjectSurfacePanels } from './ProjectSurfacePanels';
import { ProjectWorkspace } from './ProjectWorkspace';
import { SurfaceKindProviders, useSurfaceKindHost } from './surfaceKindHost';
import { SurfaceKindsProvider } from './SurfaceKindsProvider';
import { WorkspaceLayoutProvider } from './WorkspaceLayoutProvider';
import { EMPTY_WORKSPACE_TABS, saveWorkspaceTabs } from './workspaceTabs';
import { projectScopeKey } from './workspaceScopes';

const A = ['0a000000-0000-4000-8000-000000000001', '0a000000-0000-4000-8000-000000000002'] as const;
const DOC = '0e000000-0000-4000-8000-000000000001';
const kinds = appSurfaceKinds();

afterEach(() => {
  localStorage.clear();
});

function Workspace({ scope }: { scope: string }) {
  const kindHost = useSurfaceKindHost();
  const inventories = inventoriesOf(kinds, { automation: { status: 'ready', items: [automation(A[0], 'Intake'), automation(A[1], 'Billing')] } });
  return (
    <ProjectWorkspace workspaceScope={scope} projectId="p1" nameProject="Ledger" canManageProjectMemory={false} chatId={null} inventories={inventories} kindHost={kindHost} />
  );
}

function renderWorkspace(search: string) {
  const scope = projectScopeKey('p1');
  return render(
    <MemoryRouter initialEntries={[`/projects/p1${search}`]}>
      <WorkspaceLayoutProvider workspaceScope={scope}>
        <SurfaceKindsProvider kinds={kinds.list}>
          <Workspace scope={scope} />
        </SurfaceKindsProvider>
      </WorkspaceLayoutProvider>
    </MemoryRouter>,
  );
}

describe('the project workspace\'s tab strip', () => {
  it.each([
    { name: 'an automation active among several', search: `?surface=automation:${A[1]}` },
    { name: 'a document active beside automations', search: `?surface=document:${DOC}` },
  ])('has every tab control a panel in the page: $name', ({ search }) => {
    saveWorkspaceTabs(projectScopeKey('p1'), { ...EMPTY_WORKSPACE_TABS, openAutomationIds: [A[0], A[1]], openDocumentIds: [DOC] });
    renderWorkspace(search);
    const tabs = screen.getAllByRole('tab');
    expect(tabs.map((tab) => tab.textContent)).toEqual(['Intake', 'Billing', 'Document']);
    for (const tab of tabs) {
      const panel = document.getElementById(tab.getAttribute('aria-controls') ?? '');
      expect(panel, tab.id).not.toBeNull();
      expect(panel).toHaveAttribute('role', 'tabpanel');
    }
  });
});

function Panels({ active, building }: { active: string; building: readonly string[] }) {
  // The chat reports its run's builds to the host, whose kinds' providers hand them to the panels.
  const kindHost = useSurfaceKindHost();
  useLayoutEffect(() => kindHost.reportBuilding(building), [kindHost, building]);
  const state = startWorkspace({
    kinds,
    hasChat: true,
    chatId: 'c1',
    requested: active,
    isCodeWorkspace: false,
    stored: { ...EMPTY_WORKSPACE_TABS, openAutomationIds: [A[0], A[1]] },
    chatStored: null,
  });
  return (
    <MemoryRouter>
      <SurfaceKindProviders kinds={kinds} projectId="p1" host={kindHost.host}>
        <ProjectSurfacePanels
          state={state}
          items={new Map()}
          projectId="p1"
          nameProject="Ledger"
          scheduleIds={[]}
          isPanelVisible
          workspace={{ open: () => undefined, close: () => undefined, nameOf: () => undefined }}
        />
      </SurfaceKindProviders>
    </MemoryRouter>
  );
}

describe('the automation surface\'s build state', () => {
  it.each([
    { name: 'the shown automation is being built (ids compared without case)', active: `automation:${A[0]}`, building: [A[0].toUpperCase()], expected: 'true' },
    { name: 'another automation is being built', active: `automation:${A[1]}`, building: [A[0]], expected: 'false' },
    { name: 'nothing is being built', active: `automation:${A[0]}`, building: [], expected: 'false' },
  ])('$name', async ({ active, building, expected }) => {
    render(<Panels active={active} building={building} />);
    expect(await screen.findByTestId('automation-surface')).toHaveAttribute('data-build-state', expected);
  });
});
