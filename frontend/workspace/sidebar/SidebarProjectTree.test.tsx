// The tree of an unfolded sidebar project against the fake server: one loading line on the first
// load only, "Empty project", sections left out when empty, the lists read through the resource
// cache (no request for a fresh one, one per event for every tree), errors that keep the previous
// list, a Retry that keeps its row busy and hands the focus on, and the partial failures' texts.
import { act, fireEvent, screen, waitFor, within } from '@testing-library/react';
import { useRef } from 'react';
import { Route, Routes } from 'react-router';
import { beforeAll, describe, expect, it, vi } from 'vitest';
import { ChatRunStatusProvider } from '../../chat';
import type { Chat } from '../../chat/contracts';
import { invalidateCachedResource, peekCachedResource, writeCachedResource } from '../../platform/cache';
import { AUTOMATIONS_CHANGED_EVENT, dispatchWindowEvent, PROJECT_APPS_CHANGED_EVENT } from '../../platform/events';
import { fixedTexts } from '../../platform/i18n';
import { apiError } from '../../testing/fakeWorkspaceServer';
import { renderRoutesAt, setUpPageWorld, signIn } from '../../testing/pageWorld';
import { SURFACE_KINDS } from '../../testing/surfaceKinds';
import { SurfaceKindsProvider } from '../surfaces/SurfaceKindsProvider';
import { useCurrentNavigationTarget } from './currentNavigation';
import { ProjectTreeContent } from './projectTreeSections';

const world = setUpPageWorld();
const t = fixedTexts('sidebar');
const NO_IDS: ReadonlySet<string> = new Set();
const NO_REQUESTS = { pinned: NO_IDS, pinning: NO_IDS };

beforeAll(async () => {
  // The rows' menus load on demand; load them once so no test waits on the import.
  await import('./sidebarRowMenus');
});

interface TreeOptions {
  projectIds?: string[];
  sessions?: Chat[] | null;
  sessionsError?: boolean;
}

function Trees({ projectIds = ['p1'], sessions = [], sessionsError = false }: TreeOptions) {
  const target = useCurrentNavigationTarget();
  const toggleRef = useRef<HTMLButtonElement>(null);
  return (
    <>
      <button ref={toggleRef} type="button">
        Toggle
      </button>
      {projectIds.map((projectId) => (
        <div key={projectId} data-testid={`tree-of-${projectId}`}>
          <ProjectTreeContent
            projectId={projectId}
            projectName="Month-end close"
            hasDragHandle={false}
            toggleRef={toggleRef}
            target={target}
            sessions={sessions}
            sessionsError={sessionsError}
            sessionsLoading={false}
            onRetrySessions={() => undefined}
            pinnedChatIds={NO_IDS}
            operations={null}
            requests={NO_REQUESTS}
          />
        </div>
      ))}
    </>
  );
}

function renderTrees(options: TreeOptions = {}, address = '/projects/p1') {
  return renderRoutesAt(
    address,
    <Routes>
      <Route
        path="*"
        element={
          <SurfaceKindsProvider kinds={SURFACE_KINDS}>
            <ChatRunStatusProvider>
              <Trees {...options} />
            </ChatRunStatusProvider>
          </SurfaceKindsProvider>
        }
      />
    </Routes>,
  );
}

function signInWithProject() {
  signIn(world, { organizations: [{ name: 'Acme' }], active: 0 });
  world.server.projects.add({ id: 'p1', name: 'Month-end close', organizationId: 'org-1', ownerId: 'user-1' });
}

const requestCount = (path: string) => world.server.requestsTo(path).length;
const settledTree = async () => waitFor(() => expect(screen.getByTestId('sidebar-project-tree').getAttribute('aria-busy')).toBeNull());

describe('the project tree', () => {
  it('shows one loading line on its first load, then the sections, and no loading line on later reloads', async () => {
    signInWithProject();
    world.server.projectAutomations.addAutomation('p1', { name: 'Bank reconciliation' });
    const held = world.server.holdNext('GET', '/projects/:projectId/automations');
    renderTrees();
    await act(() => held.arrived);
    expect(screen.getAllByTestId('sidebar-project-tree-loading')).toHaveLength(1);
    expect(within(screen.getByTestId('sidebar-project-tree-loading')).getByRole('status').textContent).toBe(t('loading.project', { name: 'Month-end close' }));
    held.release();
    await screen.findByRole('link', { name: 'Bank reconciliation' });
    await settledTree();
    expect(screen.queryByTestId('sidebar-project-tree-loading')).toBeNull();

    const reload = world.server.holdNext('GET', '/projects/:projectId/automations');
    act(() => dispatchWindowEvent(AUTOMATIONS_CHANGED_EVENT, { projectId: 'p1' }));
    await act(() => reload.arrived);
    // A reload keeps the list it had; a failed one then reloads from Retry with the section busy.
    expect(screen.queryByTestId('sidebar-project-tree-loading')).toBeNull();
    world.server.projectAutomations.addAutomation('p1', { name: 'Payroll accrual' });
    reload.release();
    await screen.findByRole('link', { name: 'Payroll accrual' });
    world.server.refuseNext('GET', '/projects/:projectId/automations', () => apiError(500, 'INTERNAL', 'down'));
    act(() => dispatchWindowEvent(AUTOMATIONS_CHANGED_EVENT, { projectId: 'p1' }));
    const retry = await screen.findByRole('button', { name: t('automation.retryLoading') });
    const retried = world.server.holdNext('GET', '/projects/:projectId/automations');
    fireEvent.click(retry);
    await act(() => retried.arrived);
    expect(screen.getByTestId('sidebar-project-tree').getAttribute('aria-busy')).toBe('true');
    expect(screen.queryByTestId('sidebar-project-tree-loading')).toBeNull();
    retried.release();
    await settledTree();
  });

  it.each([
    { name: 'a project with nothing shows "Empty project"', sessions: [] as Chat[], empty: true },
    { name: 'a project with only sessions shows only its Sessions', sessions: [{ id: 's1', title: 'Accruals review', projectId: 'p1' }], empty: false },
  ])('$name', async ({ sessions, empty }) => {
    signInWithProject();
    renderTrees({ sessions });
    await settledTree();
    expect(screen.queryByTestId('sidebar-project-tree-empty') !== null).toBe(empty);
    const headings = ['sidebar-tree-automations', 'sidebar-tree-documents', 'sidebar-tree-apps', 'sidebar-tree-parameter-tables', 'sidebar-tree-sessions'];
    expect(headings.filter((id) => screen.queryByTestId(id) !== null)).toEqual(empty ? [] : ['sidebar-tree-sessions']);
  });

  it('is not "Empty project" while the sessions are unknown', async () => {
    signInWithProject();
    renderTrees({ sessions: null, sessionsError: true });
    await settledTree();
    expect(screen.queryByTestId('sidebar-project-tree-empty')).toBeNull();
    expect(within(screen.getByTestId('sidebar-tree-sessions')).getByRole('alert').textContent).toContain(t('unavailable.sessions'));
  });
});

describe('the lists of the tree', () => {
  it('costs no request for a fresh cached list, nor on a window focus within 30 seconds', async () => {
    signInWithProject();
    world.server.projectApps.addApp('p1', { name: 'Variance explorer' });
    const first = renderTrees();
    await screen.findByRole('link', { name: 'Variance explorer' });
    first.unmount();
    const before = requestCount('/projects/p1/apps');

    renderTrees();
    expect(screen.getByRole('link', { name: 'Variance explorer' })).toBeTruthy();
    expect(screen.queryByTestId('sidebar-project-tree-loading')).toBeNull();
    act(() => {
      window.dispatchEvent(new Event('focus'));
    });
    await settledTree();
    expect(requestCount('/projects/p1/apps')).toBe(before);
  });

  it('sends no request on a focus while its lists are fresh, even after the cache dropped them, and reloads them once stale', async () => {
    signInWithProject();
    world.server.projectApps.addApp('p1', { name: 'Variance explorer' });
    world.server.projectAutomations.addAutomation('p1', { name: 'Bank reconciliation' });
    renderTrees();
    await screen.findByRole('link', { name: 'Variance explorer' });
    await settledTree();
    const apps = requestCount('/projects/p1/apps');
    const automations = requestCount('/projects/p1/automations');

    // Other lists push the tree's keys out of the cache's bounded set.
    for (let index = 0; index <= 100; index += 1) writeCachedResource(`sidebar:elsewhere-${String(index)}`, []);
    expect(peekCachedResource('project:p1:apps')).toBeUndefined();
    act(() => {
      window.dispatchEvent(new Event('focus'));
    });
    await settledTree();
    expect([requestCount('/projects/p1/apps'), requestCount('/projects/p1/automations')]).toEqual([apps, automations]);

    const now = Date.now();
    const clock = vi.spyOn(Date, 'now').mockReturnValue(now + 31_000);
    try {
      act(() => {
        window.dispatchEvent(new Event('focus'));
      });
      await waitFor(() => expect([requestCount('/projects/p1/apps'), requestCount('/projects/p1/automations')]).toEqual([apps + 1, automations + 1]));
      await settledTree();
    } finally {
      clock.mockRestore();
    }
    expect(screen.getByRole('link', { name: 'Variance explorer' })).toBeTruthy();
  });

  it('reloads a fresh list on a focus once its key was invalidated without an event', async () => {
    signInWithProject();
    world.server.projectAutomations.addAutomation('p1', { name: 'Bank reconciliation' });
    renderTrees();
    await screen.findByRole('link', { name: 'Bank reconciliation' });
    await settledTree();
    const apps = requestCount('/projects/p1/apps');
    const automations = requestCount('/projects/p1/automations');

    // The automation workspace drops the list when the agent changes one it holds.
    invalidateCachedResource('project:p1:automations');
    act(() => {
      window.dispatchEvent(new Event('focus'));
    });
    await waitFor(() => expect(requestCount('/projects/p1/automations')).toBe(automations + 1));
    await settledTree();
    expect(requestCount('/projects/p1/apps')).toBe(apps);
  });

  it('makes one request for every unfolded tree that hears one event, and none for another project', async () => {
    signInWithProject();
    world.server.projects.add({ id: 'p2', name: 'Forecast', organizationId: 'org-1', ownerId: 'user-1' });
    world.server.projectApps.addApp('p1', { name: 'Variance explorer' });
    renderTrees({ projectIds: ['p1', 'p1', 'p2'] });
    await waitFor(() => expect(screen.getAllByRole('link', { name: 'Variance explorer' })).toHaveLength(2));
    const apps = requestCount('/projects/p1/apps');
    const automations = requestCount('/projects/p1/automations');

    // An event without a project id concerns the Apps of every project.
    act(() => {
      window.dispatchEvent(new CustomEvent(PROJECT_APPS_CHANGED_EVENT));
    });
    await waitFor(() => expect(requestCount('/projects/p1/apps')).toBe(apps + 1));
    await waitFor(() => expect(requestCount('/projects/p2/apps')).toBe(2));
    act(() => dispatchWindowEvent(AUTOMATIONS_CHANGED_EVENT, { projectId: 'elsewhere' }));
    await waitFor(() => expect(screen.getAllByTestId('sidebar-project-tree').every((tree) => tree.getAttribute('aria-busy') === null)).toBe(true));
    expect(requestCount('/projects/p1/automations')).toBe(automations);
  });

  it('keeps the previous list under an error, keeps the error row busy during a Retry, then focuses the tree', async () => {
    signInWithProject();
    world.server.projectAutomations.addAutomation('p1', { name: 'Bank reconciliation' });
    renderTrees();
    await screen.findByRole('link', { name: 'Bank reconciliation' });

    world.server.refuseNext('GET', '/projects/:projectId/automations', () => apiError(500, 'INTERNAL', 'down'));
    act(() => dispatchWindowEvent(AUTOMATIONS_CHANGED_EVENT, { projectId: 'p1' }));
    const alert = await screen.findByRole('alert');
    expect(alert.textContent).toContain(t('unavailable.automations'));
    expect(screen.getByRole('link', { name: 'Bank reconciliation' })).toBeTruthy();

    const held = world.server.holdNext('GET', '/projects/:projectId/automations');
    const retry = screen.getByRole('button', { name: t('automation.retryLoading') });
    retry.focus();
    fireEvent.click(retry);
    await act(() => held.arrived);
    expect(screen.getByRole('alert')).toBeTruthy();
    expect(retry.getAttribute('aria-busy')).toBe('true');
    held.release();
    await waitFor(() => expect(screen.queryByRole('alert')).toBeNull());
    await waitFor(() => expect(document.activeElement).toBe(screen.getByRole('link', { name: 'Bank reconciliation' })));
  });

  it.each([
    { part: 'drafts', refused: '/projects/:projectId/parameter-tables/drafts', text: t('unavailable.parameterDrafts'), shown: ['Rates'] },
    { part: 'published tables', refused: '/projects/:projectId/parameter-tables', text: t('unavailable.savedParameterTables'), shown: ['Draft thresholds'] },
  ])('names the failed part of the parameter tables ($part) and shows what loaded', async ({ refused, text, shown }) => {
    signInWithProject();
    world.server.projectApps.addParameterTable('p1', { name: 'Rates' });
    world.server.projectApps.addParameterTable('p1', { name: 'Draft thresholds', draft: true });
    world.server.refuseNext('GET', refused, () => apiError(500, 'INTERNAL', 'down'));
    renderTrees();
    const section = await screen.findByTestId('sidebar-tree-parameter-tables');
    await waitFor(() => expect(within(section).getByRole('alert').textContent).toContain(text));
    expect(within(section).getAllByRole('link').map((link) => link.textContent)).toEqual(shown);
  });

  it('says "Parameter tables unavailable" when both parts failed', async () => {
    signInWithProject();
    world.server.refuseNext('GET', '/projects/:projectId/parameter-tables', () => apiError(500, 'INTERNAL', 'down'));
    world.server.refuseNext('GET', '/projects/:projectId/parameter-tables/drafts', () => apiError(500, 'INTERNAL', 'down'));
    renderTrees();
    const section = await screen.findByTestId('sidebar-tree-parameter-tables');
    await waitFor(() => expect(within(section).getByRole('alert').textContent).toContain(t('unavailable.parameterTables')));
  });

  it('shows only the folders the documents imply when the folders fail, without an error', async () => {
    signInWithProject();
    world.server.documents.add({ projectId: 'p1', path: 'Q1/ledger.csv' });
    world.server.documents.addFolder('p1', 'Empty');
    world.server.refuseNext('GET', '/projects/:projectId/documents/folders', () => apiError(500, 'INTERNAL', 'down'));
    renderTrees();
    const section = await screen.findByTestId('sidebar-tree-documents');
    expect(within(section).queryByRole('alert')).toBeNull();
    expect(within(section).getByRole('button', { name: 'Q1' })).toBeTruthy();
    expect(within(section).queryByRole('button', { name: 'Empty' })).toBeNull();
    expect(world.server.requestsTo('/projects/p1/documents')[0]?.url).toContain('limit=100');

    fireEvent.click(within(section).getByRole('button', { name: 'Q1' }));
    expect(within(section).getByRole('link', { name: 'ledger.csv' })).toBeTruthy();
  });

  it('shows 3 of 5 automations and "Show more (2)", and all of them while the fourth one is open', async () => {
    signInWithProject();
    const automations = ['One', 'Two', 'Three', 'Four', 'Five'].map((name) => world.server.projectAutomations.addAutomation('p1', { name }));
    const folded = renderTrees();
    const section = await screen.findByTestId('sidebar-tree-automations');
    await waitFor(() => expect(within(section).getAllByRole('link')).toHaveLength(3));
    const more = within(section).getByRole('button', { name: t('disclosure.showCountMore', { count: 2, noun: t('disclosure.nouns.automations') }) });
    expect(more.textContent).toBe(t('disclosure.showMore', { count: 2 }));
    folded.unmount();

    renderTrees({}, `/projects/p1?surface=automation:${automations[3]?.id ?? ''}`);
    const opened = await screen.findByTestId('sidebar-tree-automations');
    expect(within(opened).getAllByRole('link')).toHaveLength(5);
    expect(within(opened).getByRole('link', { name: 'Four' }).getAttribute('aria-current')).toBe('page');
  });
});
