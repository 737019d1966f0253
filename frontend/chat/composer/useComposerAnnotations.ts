// The composer's side of the annotation session: its send is the session's sender (the overlay's
// "Send"), its text is kept with the drafts as the session's prompt and comes back with them, and
// it does not send while the drafts cannot go.
import { useEffect, useRef } from 'react';
import { hasAnnotationDrafts, isDraftSendable, sortedAnnotationDrafts, type AnnotationSession, type AnnotationSessionState } from '../annotations/annotationSession';
import type { ComposerRuntime } from '../runtime/composerRuntime';
import { composerLengthState } from './composerLength';
import { parseComposerMessage } from './parseComposerMessage';

/** The text an empty composer sends with the drafts: a failed send's text, else the comments. */
export function annotationSendText(state: AnnotationSessionState): string {
  const drafts = sortedAnnotationDrafts(state);
  const retry = drafts[0]?.retryContent;
  if (retry !== undefined && retry.trim() !== '') return retry;
  const comments = drafts.map((draft) => draft.annotation.comment.trim()).filter((comment) => comment !== '');
  return comments.length > 0 ? comments.join('\n\n') : ' ';
}

/** Sends the composer's text with the drafts, filling an empty composer first. */
export async function sendWithAnnotations(composer: ComposerRuntime, session: AnnotationSession): Promise<void> {
  const state = session.getSnapshot();
  const text = composer.getState().text;
  if (state.busy || !composerLengthState(parseComposerMessage(text).content.length).accepted) return;
  if (text.trim() === '') composer.setText(annotationSendText(state));
  await composer.send();
}

export function useComposerAnnotations(composer: ComposerRuntime, session: AnnotationSession | null): void {
  const previous = useRef<AnnotationSession | null>(null);

  useEffect(() => {
    if (!session) return undefined;
    const sender = () => sendWithAnnotations(composer, session);
    session.update({ sender });
    // While drafts wait, the composer sends only when the current one is ready and no run works.
    const removeGuard = composer.addSendGuard(() => {
      const state = session.getSnapshot();
      return !hasAnnotationDrafts(state) || (!state.busy && (state.draft === null || isDraftSendable(state.draft)));
    });
    return () => {
      removeGuard();
      if (session.getSnapshot().sender === sender) session.update({ sender: null });
    };
  }, [composer, session]);

  useEffect(() => {
    if (!session) return undefined;
    const replaced = previous.current !== null && previous.current !== session;
    previous.current = session;
    let mirrored = false;
    // The prompt put into the composer: nothing is written back until the composer shows it.
    let awaited: string | null = null;
    const mirror = () => {
      const state = session.getSnapshot();
      if (mirrored || state.isRestoring) return;
      mirrored = true;
      if (replaced || state.prompt !== '' || hasAnnotationDrafts(state)) {
        awaited = state.prompt;
        composer.setText(state.prompt);
      }
    };
    mirror();
    const stopSession = session.subscribe(() => {
      mirror();
      composer.refresh();
    });
    const stopComposer = composer.subscribe(() => {
      if (!mirrored) return;
      const { text } = composer.getState();
      if (awaited !== null) {
        if (text !== awaited) return;
        awaited = null;
      }
      const state = session.getSnapshot();
      if (hasAnnotationDrafts(state) && !state.submitting && state.prompt !== text) session.update({ prompt: text });
    });
    return () => {
      stopSession();
      stopComposer();
    };
  }, [composer, session]);
}
