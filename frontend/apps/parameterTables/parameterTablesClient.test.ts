// The parameter tables list: drafts before published tables without repeats, drafts read page by
// page, hidden drafts as none, and a failed part reported with what the other part loaded.
import { describe, expect, it } from 'vitest';
import { json } from '../../testing/fakeWorkspaceServer';
import { setUpPageWorld, signIn } from '../../testing/pageWorld';
import { ParameterTablesLoadError, loadProjectParameterTables } from './parameterTablesClient';

const world = setUpPageWorld();

// Tables are named by UUID, as the server names them; a draft of a published table shares its id.
const RATES = '1b7c0a52-3e1d-4f0a-9c55-0d6f1a2b3c41';
const LIMITS = '1b7c0a52-3e1d-4f0a-9c55-0d6f1a2b3c42';
const OTHER = '1b7c0a52-3e1d-4f0a-9c55-0d6f1a2b3c43';

function seed() {
  signIn(world);
  const apps = world.server.projectApps;
  apps.addParameterTable('p1', { id: RATES, name: 'FX rates', slug: 'fx-rates' });
  apps.addParameterTable('p1', { id: RATES, name: 'FX rates (draft)', draft: true });
  apps.addParameterTable('p1', { id: LIMITS, name: 'Limits', draft: true });
  apps.addParameterTable('p2', { id: OTHER, name: 'Elsewhere' });
}

const names = (items: { name: string }[]) => items.map((item) => item.name);

describe('loading a project’s parameter tables', () => {
  it('lists the unpublished drafts first, then the published tables', async () => {
    seed();
    const tables = await loadProjectParameterTables('p1');
    expect(tables).toEqual([
      { id: LIMITS, name: 'Limits', slug: 'table-3', isDraft: true },
      { id: RATES, name: 'FX rates', slug: 'fx-rates', isDraft: false },
    ]);
  });

  it('reads drafts in pages of 200 until a short page, and takes hidden drafts as none', async () => {
    signIn(world);
    for (let index = 0; index < 201; index += 1) world.server.projectApps.addParameterTable('p1', { draft: true });
    expect(await loadProjectParameterTables('p1')).toHaveLength(201);
    const draftPages = world.server.requests.filter((request) => request.url.includes('/drafts')).map((request) => new URL(request.url).search);
    expect(draftPages).toEqual(['?offset=0', '?offset=200']);

    world.server.projectApps.hiddenDrafts.add('p1');
    world.server.projectApps.addParameterTable('p1', { name: 'Published' });
    expect(names(await loadProjectParameterTables('p1'))).toEqual(['Published']);
  });

  it.each([
    ['the drafts', '/projects/:projectId/parameter-tables/drafts', 'drafts', 'Could not load draft Parameter tables', ['FX rates']],
    ['the published tables', '/projects/:projectId/parameter-tables', 'tables', 'Could not load Parameter tables', ['FX rates (draft)', 'Limits']],
  ])('reports a failure of %s with the tables of the other part', async (_part, path, unavailable, message, loaded) => {
    seed();
    world.server.refuseNext('GET', path, () => json({ code: 'UNKNOWN' }, { status: 500 }));
    const failure: unknown = await loadProjectParameterTables('p1').catch((error: unknown) => error);
    expect(failure).toBeInstanceOf(ParameterTablesLoadError);
    expect(failure).toMatchObject({ unavailable, message });
    expect(names((failure as ParameterTablesLoadError).items)).toEqual(loaded);
  });

  it('reports "all" with nothing when both parts fail', async () => {
    seed();
    world.server.refuseNext('GET', '/projects/:projectId/parameter-tables', () => json({}, { status: 502 }));
    world.server.refuseNext('GET', '/projects/:projectId/parameter-tables/drafts', () => json({}, { status: 502 }));
    await expect(loadProjectParameterTables('p1')).rejects.toMatchObject({ unavailable: 'all', items: [], message: 'Could not load Parameter tables' });
  });
});
