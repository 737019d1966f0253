import 'fake-indexeddb/auto';
import { afterEach, describe, expect, it } from 'vitest';
import { ANNOTATION_DRAFTS_STORE, persistAnnotationDrafts } from './annotationDraftStorage';
import { annotationScopeKey, createAnnotationSessionRegistry, type AnnotationSessionRegistry } from './annotationSessionRegistry';
import { openAnnotationDraftsDatabase, settledAnnotationSession, testDraft } from './annotationTestDrafts';

async function storedKeys(): Promise<string[]> {
  const db = await openAnnotationDraftsDatabase();
  try {
    return (await db.getAllKeys(ANNOTATION_DRAFTS_STORE)).map(String);
  } finally {
    db.close();
  }
}


const registries: AnnotationSessionRegistry[] = [];
function registry(owner: string | undefined) {
  const made = createAnnotationSessionRegistry(owner, persistAnnotationDrafts);
  registries.push(made);
  return made;
}

afterEach(async () => {
  for (const made of registries.splice(0)) made.stopStorage();
  const db = await openAnnotationDraftsDatabase();
  await db.clear(ANNOTATION_DRAFTS_STORE);
  db.close();
});

describe('annotationScopeKey', () => {
  it.each([
    ['project:p1', 'c1', 'project:p1'],
    ['project:p1:t2', 'c1', 'project:p1:t2'],
    ['chat:new', 'c1', 'chat:c1'],
    ['global', 'c1', 'chat:c1'],
  ])('%s claimed by %s is %s', (scope, chatId, expected) => {
    expect(annotationScopeKey(scope, chatId)).toBe(expected);
  });
});

describe('annotation session registry', () => {
  it('keeps one session per scope in memory, and restores a signed-in one from storage', () => {
    const sessions = registry(undefined);
    const first = sessions.sessionFor('chat:c1');
    expect(sessions.sessionFor('chat:c2')).not.toBe(first);
    expect(sessions.sessionFor('chat:c1')).toBe(first);
    expect(first.getSnapshot().isRestoring).toBe(false);
    sessions.startStorage();
    first.update({ draft: testDraft('a1', 'x') });
    expect(first.getSnapshot().isSaving).toBe(false);
    expect(registry('u1:o1').sessionFor('chat:c1').getSnapshot().isRestoring).toBe(true);
  });

  it('moves the new chat’s drafts to the chat’s key once the chat exists', async () => {
    const sessions = registry('u1:o1');
    const session = sessions.sessionFor('chat:new');
    sessions.startStorage();
    await settledAnnotationSession(session);
    session.update({ draft: testDraft('a1', 'what is this?'), prompt: 'look' });
    await settledAnnotationSession(session);
    expect(await storedKeys()).toEqual(['u1:o1:chat:new']);

    session.claimConversation('c7');
    // The page still at the new chat's address keeps the session until its scope changes.
    expect(sessions.sessionFor('chat:new')).toBe(session);
    await settledAnnotationSession(session);
    expect(await storedKeys()).toEqual(['u1:o1:chat:c7']);

    expect(sessions.sessionFor('chat:c7')).toBe(session);
    sessions.startStorage();
    expect(sessions.sessionFor('chat:new')).not.toBe(session);
    expect(session.getSnapshot().draft?.annotation.comment).toBe('what is this?');
  });

  it('leaves a project scope where it is when its chat is claimed', async () => {
    const sessions = registry('u1:o1');
    const session = sessions.sessionFor('project:p1');
    sessions.startStorage();
    await settledAnnotationSession(session);
    session.update({ draft: testDraft('a1', 'x') });
    await settledAnnotationSession(session);
    session.claimConversation('c7');
    await settledAnnotationSession(session);
    expect(await storedKeys()).toEqual(['u1:o1:project:p1']);
  });

  it('never shows one owner’s drafts to another', async () => {
    const first = registry('u1:o1');
    const mine = first.sessionFor('chat:c1');
    first.startStorage();
    await settledAnnotationSession(mine);
    mine.update({ draft: testDraft('a1', 'mine') });
    await settledAnnotationSession(mine);
    first.stopStorage();

    for (const owner of ['u2:o1', 'u1:o2']) {
      const other = registry(owner);
      const theirs = other.sessionFor('chat:c1');
      other.startStorage();
      expect((await settledAnnotationSession(theirs)).draft).toBeNull();
    }
    const again = registry('u1:o1');
    const restored = again.sessionFor('chat:c1');
    again.startStorage();
    expect((await settledAnnotationSession(restored)).draft?.annotation.comment).toBe('mine');
  });
});
