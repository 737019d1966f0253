import { beforeEach, describe, expect, it } from 'vitest';
import { setUpPageWorld, signIn } from '../../testing/pageWorld';
import { filterResourceMentions, projectNamesLabel, resourceMentionItems, truncateMentionLabel } from './resourceMentions';
import { loadMentionCatalog } from './useMentionCatalog';

const world = setUpPageWorld();
const projects = [
  { id: 'p1', name: 'Close' },
  { id: 'p2', name: 'Payroll' },
];

beforeEach(() => {
  signIn(world, { organizations: [{ name: 'Acme' }], active: 0 });
});

describe('the mention catalogue', () => {
  it('lists an App of two projects once with both names, leaves out disabled Apps and merges agents', async () => {
    const apps = world.server.projectApps;
    const shared = apps.addApp('p1', { name: 'Cash board' });
    apps.appsByProject.set('p2', [shared]);
    apps.addApp('p2', { name: 'Old board', status: 'disabled' });
    world.server.projectAutomations.addAutomation('p2', { name: 'Bank match' });
    world.server.documents.add({ projectId: 'p1', path: 'reports/march.xlsx' });
    world.server.documents.add({ projectId: 'p1', path: 'invoices/reports-old.pdf' });
    world.server.composerCatalogs.addAgentArtifact(null, { artifactId: 'ag-1', name: 'Collector', kind: 'agent' });
    world.server.composerCatalogs.addAgentArtifact('p2', { artifactId: 'ag-1', name: 'Collector', kind: 'agent' });
    world.server.composerCatalogs.addAgentArtifact('p2', { artifactId: 'tool-1', name: 'Not an agent', kind: 'tool' });

    const catalog = await loadMentionCatalog(projects, new AbortController().signal);
    expect(catalog.apps).toEqual([{ id: shared.id, name: 'Cash board', projectIds: ['p1', 'p2'] }]);
    expect(catalog.agents).toEqual([{ id: 'ag-1', name: 'Collector', projectIds: ['p2'] }]);
    expect(catalog.automations.map((automation) => [automation.name, automation.projectId])).toEqual([['Bank match', 'p2']]);

    const items = resourceMentionItems({ projects, ...catalog, showAgents: true });
    expect(items.map((item) => [item.type, item.label, item.description])).toEqual([
      ['project', 'Close', undefined],
      ['project', 'Payroll', undefined],
      ['app', 'Cash board', 'Close, Payroll'],
      ['automation', 'Bank match', 'Payroll'],
      ['agent', 'Collector', 'Payroll'],
      ['document', 'reports-old.pdf', 'documents/invoices/reports-old.pdf'],
      ['document', 'march.xlsx', 'documents/reports/march.xlsx'],
    ]);
    expect(filterResourceMentions(items, '', 'documents/reports').map((item) => item.label)).toEqual(['march.xlsx']);
    expect(filterResourceMentions(items, 'rep', '').map((item) => item.type)).toEqual(['document', 'document']);
    expect(resourceMentionItems({ projects, ...catalog }).some((item) => item.type === 'agent')).toBe(false);
  });

  it('counts every failed read as empty', async () => {
    world.server.composerCatalogs.failing.agentArtifacts = true;
    world.server.projectApps.addApp('p1', { name: 'Cash board' });
    const catalog = await loadMentionCatalog([{ id: 'p1', name: 'Close' }, { id: 'missing', name: 'Gone' }], new AbortController().signal);
    expect(catalog.agents).toEqual([]);
    expect(catalog.apps.map((app) => app.name)).toEqual(['Cash board']);
  });

  it('cuts labels at 30 characters and names the projects of a resource', () => {
    expect(truncateMentionLabel('a'.repeat(31))).toBe(`${'a'.repeat(30)}…`);
    expect(truncateMentionLabel('a'.repeat(30))).toBe('a'.repeat(30));
    expect(projectNamesLabel(['p9'], projects)).toBe('Project unavailable');
    expect(projectNamesLabel([], projects)).toBe('No project');
  });
});
