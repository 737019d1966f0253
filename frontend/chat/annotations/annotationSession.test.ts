import { describe, expect, it } from 'vitest';
import { closeAnnotationComment, queueAnnotationDraft } from './annotationOperations';
import { subscribeWithComment } from './annotationSession';
import { testDraft, testSession } from './annotationTestDrafts';

function watched(comment: string) {
  const session = testSession({ active: true, draft: testDraft('a2', comment), drafts: [testDraft('a1', 'queued')] });
  const heard = { changes: 0, comment: 0, both: 0 };
  session.subscribe(() => (heard.changes += 1));
  session.subscribeComment(() => (heard.comment += 1));
  subscribeWithComment(session, () => (heard.both += 1));
  return { session, heard };
}

describe('setDraftComment', () => {
  it.each([
    { name: 'a first character tells every listener', from: '', id: 'a2', to: 'W', expected: { comment: 'W', changes: 1, told: 1 } },
    { name: 'a further character tells only the comment readers', from: 'W', id: 'a2', to: 'Wh', expected: { comment: 'Wh', changes: 0, told: 1 } },
    { name: 'a comment left blank tells every listener', from: 'Why', id: 'a2', to: '  ', expected: { comment: '  ', changes: 1, told: 1 } },
    { name: 'the same text tells nobody', from: 'Why', id: 'a2', to: 'Why', expected: { comment: 'Why', changes: 0, told: 0 } },
    { name: 'another draft’s id changes nothing', from: 'Why', id: 'a1', to: 'Other', expected: { comment: 'Why', changes: 0, told: 0 } },
  ])('$name', ({ from, id, to, expected }) => {
    const { session, heard } = watched(from);
    const before = session.getSnapshot();
    session.setDraftComment(id, to);
    const after = session.getSnapshot();
    expect(after.draft?.annotation.comment).toBe(expected.comment);
    expect(after.drafts).toBe(before.drafts);
    expect(heard.changes).toBe(expected.changes);
    expect(heard.comment).toBe(expected.told);
    expect(heard.both).toBe(expected.changes + expected.told);
  });

  it('leaves the last text to the operations that read the session without being told', () => {
    const { session } = watched('');
    for (const text of ['W', 'Wh', 'Why?']) session.setDraftComment('a2', text);
    closeAnnotationComment(session);
    expect(session.getSnapshot().draft?.annotation.comment).toBe('Why?');
    queueAnnotationDraft(session);
    expect(session.getSnapshot().drafts.map((draft) => draft.annotation.comment)).toEqual(['queued', 'Why?']);
  });
});
