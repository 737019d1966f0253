// The chat's sources and its promoted files against the fake server: each is read again on the
// change announced for its own chat or project, and not for another one.
import { act, renderHook, waitFor } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { clearResourceCache } from '../../platform/cache';
import { PROJECT_DOCUMENTS_CHANGED_EVENT, SESSION_SOURCES_CHANGED_EVENT, dispatchWindowEvent } from '../../platform/events';
import { setUpPageWorld, signIn } from '../../testing/pageWorld';
import { SEEDED_SOURCE_FILES, seedSessionSources } from '../../testing/sessionSourcesSeed';
import { usePromotedSources, useSessionSources } from './useSessionSources';

const world = setUpPageWorld();
const LOADS = { timeout: 20_000 };

function seed() {
  const { user, organizations } = signIn(world, { organizations: [{ name: 'Northwind' }], active: 0 });
  const organizationId = organizations[0]?.id ?? '';
  clearResourceCache();
  const project = world.server.projects.add({ organizationId, name: 'Close' });
  seedSessionSources(world.server, { chatId: 'chat-1', organizationId, authorId: user.id, projectId: project.id });
  return { project };
}

const names = (state: ReturnType<typeof useSessionSources>[0]) => (typeof state === 'string' ? state : state.map((source) => source.name));

describe('useSessionSources', () => {
  it('reads the sources again when its own chat announces a change, not another chat', async () => {
    seed();
    const { result } = renderHook(() => useSessionSources('chat-1'));
    await waitFor(() => expect(names(result.current[0])).toContain(SEEDED_SOURCE_FILES.ledger.name), LOADS);
    const reads = () => world.server.requestsTo('/chats/chat-1/sources').length;
    const before = reads();
    act(() => dispatchWindowEvent(SESSION_SOURCES_CHANGED_EVENT, { chatId: 'chat-2' }));
    world.server.messageQueues.sources.set('chat-1', []);
    act(() => dispatchWindowEvent(SESSION_SOURCES_CHANGED_EVENT, { chatId: 'chat-1' }));
    await waitFor(() => expect(names(result.current[0])).not.toContain(SEEDED_SOURCE_FILES.ledger.name), LOADS);
    expect(reads()).toBe(before + 1);
  });

  it('gives the unsaved chat no sources and reads nothing while not enabled', () => {
    seed();
    expect(renderHook(() => useSessionSources(null)).result.current[0]).toEqual([]);
    expect(renderHook(() => useSessionSources('chat-1', false)).result.current[0]).toBe('loading');
    expect(world.server.requestsTo('/chats/chat-1/sources')).toHaveLength(0);
  });
});

describe('usePromotedSources', () => {
  it('reads the promoted files again when its project documents change, and keeps a file it was told of', async () => {
    const { project } = seed();
    const { result } = renderHook(() => usePromotedSources(project.id, 'chat-1'));
    await waitFor(() => expect([...result.current[0].keys()]).toEqual([SEEDED_SOURCE_FILES.ledger.id]), LOADS);
    act(() => result.current[1](SEEDED_SOURCE_FILES.memo.id, 'document-memo'));
    expect(result.current[0].get(SEEDED_SOURCE_FILES.memo.id)).toBe('document-memo');
    world.server.documents.add({ projectId: project.id, path: 'Chat files/close-memo.md', promotedFrom: { chatId: 'chat-1', uploadId: SEEDED_SOURCE_FILES.memo.id } });
    act(() => dispatchWindowEvent(PROJECT_DOCUMENTS_CHANGED_EVENT, { projectId: 'elsewhere' }));
    act(() => dispatchWindowEvent(PROJECT_DOCUMENTS_CHANGED_EVENT, { projectId: project.id }));
    await waitFor(() => expect(result.current[0].get(SEEDED_SOURCE_FILES.memo.id)).toMatch(/^0000/), LOADS);
    expect(result.current[0].has(SEEDED_SOURCE_FILES.ledger.id)).toBe(true);
  });
});
