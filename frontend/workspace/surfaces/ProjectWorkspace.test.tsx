import { render, screen } from '@testing-library/react';
import { MemoryRouter } from 'react-router';
import { afterEach, describe, expect, it } from 'vitest';
import { useAutomationBuildState, type AutomationSummary } from '../../automations';
import { startWorkspace } from './projectWorkspaceState';
import { ProjectSurfacePanels } from './ProjectSurfacePanels';
import { useProjectWorkspaceTexts } from './projectWorkspaceTexts';
import { ProjectWorkspace } from './ProjectWorkspace';
import { WorkspaceLayoutProvider } from './WorkspaceLayoutProvider';
import { EMPTY_WORKSPACE_TABS, saveWorkspaceTabs } from './workspaceTabs';
import { projectScopeKey } from './workspaceScopes';

const A = ['0a000000-0000-4000-8000-000000000001', '0a000000-0000-4000-8000-000000000002'] as const;
const DOC = '0e000000-0000-4000-8000-000000000001';

afterEach(() => {
  localStorage.clear();
});

function automation(id: string, name: string): AutomationSummary {
  return { id, name } as AutomationSummary;
}

function renderWorkspace(search: string) {
  const scope = projectScopeKey('p1');
  const loading = { status: 'loading' as const, items: null };
  return render(
    <MemoryRouter initialEntries={[`/projects/p1${search}`]}>
      <WorkspaceLayoutProvider workspaceScope={scope}>
        <ProjectWorkspace
          workspaceScope={scope}
          projectId="p1"
          nameProject="Ledger"
          canManageProjectMemory={false}
          chatId={null}
          automationInventory={{ status: 'ready', automations: [automation(A[0], 'Intake'), automation(A[1], 'Billing')] }}
          retryAutomations={() => undefined}
          inventories={{ apps: loading, agents: loading, documents: loading, parameterTables: loading }}
          retryInventories={() => undefined}
          renderApp={(reference) => <div>{reference}</div>}
          renderAutomation={(automationId) => <div>{automationId}</div>}
          onAutomationChanged={() => undefined}
        />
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
    expect(tabs.length).toBe(3);
    for (const tab of tabs) {
      const panel = document.getElementById(tab.getAttribute('aria-controls') ?? '');
      expect(panel, tab.id).not.toBeNull();
      expect(panel).toHaveAttribute('role', 'tabpanel');
    }
  });
});

function BuildStateProbe() {
  return <output data-testid="build-state">{String(useAutomationBuildState())}</output>;
}

function Panels({ active, building }: { active: string; building: readonly string[] }) {
  const texts = useProjectWorkspaceTexts();
  const state = startWorkspace({
    hasChat: true,
    chatId: 'c1',
    requested: active,
    isCodeWorkspace: false,
    stored: { ...EMPTY_WORKSPACE_TABS, openAutomationIds: [A[0], A[1]] },
    chatStored: null,
  });
  return (
    <ProjectSurfacePanels
      state={state}
      dispatch={() => undefined}
      names={{ automations: new Map(), parameterTables: new Map() }}
      texts={texts}
      projectId="p1"
      nameProject="Ledger"
      scheduleIds={[]}
      chatSchedules={{ schedules: null, error: null, retry: () => undefined }}
      isPanelVisible
      renderApp={() => null}
      renderAutomation={() => <BuildStateProbe />}
      locationApp={null}
      buildingAutomationIds={building}
    />
  );
}

describe('the automation surface\'s build state', () => {
  it.each([
    { name: 'the shown automation is being built (ids compared without case)', active: `automation:${A[0]}`, building: [A[0].toUpperCase()], expected: 'true' },
    { name: 'another automation is being built', active: `automation:${A[1]}`, building: [A[0]], expected: 'false' },
    { name: 'nothing is being built', active: `automation:${A[0]}`, building: [], expected: 'false' },
  ])('$name', ({ active, building, expected }) => {
    render(<Panels active={active} building={building} />);
    expect(screen.getByTestId('build-state')).toHaveTextContent(expected);
  });
});
