import 'fake-indexeddb/auto';
import { render, screen } from '@testing-library/react';
import { useLayoutEffect } from 'react';
import { afterEach, describe, expect, it } from 'vitest';
import { ANNOTATION_DRAFTS_STORE } from './annotationDraftStorage';
import { useAnnotateModeActive, useAnnotationSession, useAnnotationSessionState, type AnnotationSession } from './annotationSession';
import { AnnotationSessionProvider } from './AnnotationSessionProvider';
import { openAnnotationDraftsDatabase, settledAnnotationSession, testDraft } from './annotationTestDrafts';

const probe: { session: AnnotationSession | null } = { session: null };
function Probe() {
  const session = useAnnotationSession();
  useLayoutEffect(() => {
    probe.session = session;
  });
  const state = useAnnotationSessionState();
  const active = useAnnotateModeActive();
  return <p>{state ? `${state.isRestoring ? 'restoring' : 'ready'} ${active ? 'on' : 'off'}` : 'none'}</p>;
}

function page(scope: string, owner: string | undefined) {
  return (
    <AnnotationSessionProvider scope={scope} storageOwner={owner} activeSurfaceToken={null}>
      <Probe />
    </AnnotationSessionProvider>
  );
}

afterEach(async () => {
  probe.session = null;
  const db = await openAnnotationDraftsDatabase();
  await db.clear(ANNOTATION_DRAFTS_STORE);
  db.close();
});

describe('AnnotationSessionProvider', () => {
  it('answers no session outside a provider', () => {
    render(<Probe />);
    expect(screen.getByText('none')).toBeInTheDocument();
    expect(probe.session).toBeNull();
  });

  it('keeps a scope’s session while other scopes are shown, stores it under the owner, and starts afresh for another owner', async () => {
    const view = render(page('chat:c1', 'u1:o1'));
    const first = probe.session;
    if (!first) throw new Error('no session');
    await settledAnnotationSession(first);
    first.update({ draft: testDraft('a1', 'keep'), active: true });
    expect(await screen.findByText('ready on')).toBeInTheDocument();
    await settledAnnotationSession(first);

    view.rerender(page('chat:c2', 'u1:o1'));
    expect(probe.session).not.toBe(first);
    view.rerender(page('chat:c1', 'u1:o1'));
    expect(probe.session).toBe(first);

    view.rerender(page('chat:c1', 'u2:o1'));
    const other = probe.session;
    if (!other) throw new Error('no session');
    expect(other).not.toBe(first);
    expect((await settledAnnotationSession(other)).draft).toBeNull();

    const db = await openAnnotationDraftsDatabase();
    expect(await db.getAllKeys(ANNOTATION_DRAFTS_STORE)).toEqual(['u1:o1:chat:c1']);
    db.close();
  });
});
