// The project automations list: its summaries, and its two fixed failure texts.
import { describe, expect, it } from 'vitest';
import { json } from '../testing/fakeWorkspaceServer';
import { setUpPageWorld, signIn } from '../testing/pageWorld';
import { fetchProjectAutomations } from './automationsClient';

const world = setUpPageWorld();

describe('fetchProjectAutomations', () => {
  it('reads the summaries of the project’s automations', async () => {
    signIn(world);
    const automation = world.server.projectAutomations.addAutomation('p1', { name: 'Bank reconciliation', enabled: false });
    expect(await fetchProjectAutomations('p1')).toEqual([
      expect.objectContaining({ id: automation.id, name: 'Bank reconciliation', lifecycle: 'production', nodeCount: 3, enabled: false }),
    ]);
  });

  it.each([
    ['a refused answer', () => json({}, { status: 500 }), 'automations request failed: 500'],
    ['an answer that is not a list', () => json({ items: [] }), 'invalid automations response'],
  ])('fails %s with its text', async (_case, answer, message) => {
    signIn(world);
    world.server.refuseNext('GET', '/projects/:projectId/automations', answer);
    await expect(fetchProjectAutomations('p1')).rejects.toThrow(message);
  });
});
