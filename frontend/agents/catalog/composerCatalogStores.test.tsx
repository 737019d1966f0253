import { act, renderHook, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setUpPageWorld, signIn } from '../../testing/pageWorld';
import { loadPromptsCache, refreshPromptsStore, resetPromptsStore, usePrompts } from '../prompts/promptsStore';
import { refreshSkillsStore, resetSkillsStore, useInvocableSkills } from '../skills/invocableSkills';

const world = setUpPageWorld();

beforeEach(() => {
  signIn(world, { organizations: [{ name: 'Acme' }], active: 0 });
  resetSkillsStore();
  resetPromptsStore();
});

afterEach(() => {
  vi.useRealTimers();
});

const skillReads = () => world.server.requestsTo('/skills/invocable').length;
const skillNames = (view: { result: { current: { skills: readonly { name: string }[] } } }) => view.result.current.skills.map((skill) => skill.name);

describe('the invocable skills store', () => {
  it('serves two composers with one request and reads again only once the list is older than a minute', async () => {
    vi.useFakeTimers({ toFake: ['Date'] });
    const first = renderHook(() => useInvocableSkills());
    const second = renderHook(() => useInvocableSkills());
    await waitFor(() => expect(first.result.current.loaded).toBe(true));
    expect(skillNames(second)).toEqual(['skill-creator', 'month-close']);
    expect(skillReads()).toBe(1);

    vi.setSystemTime(Date.now() + 59_000);
    first.rerender();
    expect(skillReads()).toBe(1);

    world.server.composerCatalogs.skills = [{ id: 'user:audit', name: 'audit', origin: 'user' }];
    vi.setSystemTime(Date.now() + 2_000);
    first.rerender();
    await waitFor(() => expect(skillNames(second)).toEqual(['audit']));
    expect(skillReads()).toBe(2);
  });

  it('drops the answer of a load that a refresh overtook, and keeps the list through a failure', async () => {
    const held = world.server.holdNext('GET', '/skills/invocable');
    const view = renderHook(() => useInvocableSkills());
    await held.arrived;
    world.server.composerCatalogs.skills = [{ id: 'user:audit', name: 'audit', origin: 'user' }];
    act(() => refreshSkillsStore());
    held.release();
    await waitFor(() => expect(view.result.current.loaded).toBe(true));
    expect(skillNames(view)).toEqual(['audit']);

    world.server.composerCatalogs.failing.skills = true;
    act(() => refreshSkillsStore());
    await waitFor(() => expect(skillReads()).toBe(3));
    expect(skillNames(view)).toEqual(['audit']);
    expect(view.result.current.loaded).toBe(false);
  });
});

describe('the prompts store', () => {
  const prompt = (name: string, fields: Record<string, unknown> = {}) => ({ id: `p-${name}`, name, description: null, body: `Body of ${name}`, ...fields });

  it('offers only the shared prompts the user keeps, and keeps them when the organization read fails', async () => {
    const catalogs = world.server.composerCatalogs;
    catalogs.userPrompts = [prompt('weekly-report')];
    catalogs.orgPrompts = [prompt('close-checklist', { ownerName: 'Ana', enabled: true }), prompt('old-format', { ownerName: 'Ana', enabled: false })];
    const view = renderHook(() => usePrompts());
    await waitFor(() => expect(view.result.current.loaded).toBe(true));
    expect(view.result.current.prompts.map((item) => item.name)).toEqual(['weekly-report']);
    expect(view.result.current.orgPrompts.map((item) => item.name)).toEqual(['close-checklist']);

    catalogs.failing.orgPrompts = true;
    catalogs.userPrompts = [prompt('weekly-report'), prompt('invoice-chase')];
    act(() => refreshPromptsStore());
    await waitFor(() => expect(view.result.current.prompts).toHaveLength(2));
    expect(view.result.current.orgPrompts.map((item) => item.name)).toEqual(['close-checklist']);

    catalogs.failing.userPrompts = true;
    catalogs.failing.orgPrompts = false;
    catalogs.orgPrompts = [];
    act(() => refreshPromptsStore());
    await act(() => loadPromptsCache());
    expect(view.result.current.prompts).toHaveLength(2);
    expect(view.result.current.orgPrompts.map((item) => item.name)).toEqual(['close-checklist']);
  });
});
