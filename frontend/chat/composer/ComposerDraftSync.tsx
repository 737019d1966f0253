// Keeps the composer's text in its draft slot. On start (and when the slot changes) the stored
// draft is restored into the composer; the editor's echo of that restore is not written back.
// Afterwards every change is saved. When the composer goes away its text is saved, unless the
// slot was locked after a send (then the lock ends and nothing is saved). A restored draft puts the
// focus in the composer; on a page still covered, that waits until the page is shown.
import { useEffect, useRef } from 'react';
import { usePageShownNow, useWhenPageShown } from '../../platform/routing';
import { useComposerRuntime } from '../runtime/ChatRuntimeProvider';
import type { ComposerRuntime } from '../runtime/composerRuntime';
import { focusComposerInput, readComposerDraft, storeComposerDraft, unlockComposerDraft } from './composerDrafts';

export interface ComposerDraftSyncProps {
  /** The draft slot. */
  chatId: string;
  inputTestId: string;
}

interface SyncedSlot {
  slot: string;
  /** The restored text the composer has not yet shown, or null. */
  awaited: string | null;
}

/** Saves the composer's text, unless a restore into the slot is still awaited and the text differs from it. */
function saveSlot(composer: ComposerRuntime, synced: SyncedSlot): void {
  const { text } = composer.getState();
  if (synced.awaited !== null && text !== synced.awaited) return;
  storeComposerDraft(synced.slot, text);
}

export function ComposerDraftSync({ chatId: slot, inputTestId }: ComposerDraftSyncProps) {
  const composer = useComposerRuntime();
  const synced = useRef<SyncedSlot | null>(null);
  const shownNow = usePageShownNow();
  // A restore on a covered page leaves the focus for when the page shows.
  const focusWanted = useRef(false);
  useWhenPageShown(() => {
    if (!focusWanted.current) return;
    focusWanted.current = false;
    focusComposerInput(inputTestId);
  });

  useEffect(() => {
    const focusRestored = () => {
      if (shownNow()) focusComposerInput(inputTestId);
      else focusWanted.current = true;
    };
    const previous = synced.current;
    if (previous !== null && previous.slot !== slot) saveSlot(composer, previous);
    const current: SyncedSlot = { slot, awaited: null };
    synced.current = current;
    let echoSkipped = false;
    let last = composer.getState().text;

    const stop = composer.subscribe(() => {
      const { text } = composer.getState();
      if (text === last) return;
      last = text;
      if (current.awaited !== null) {
        if (text === current.awaited) {
          current.awaited = null;
          if (text !== '') focusRestored();
          return;
        }
        if (text === '') return;
        if (!echoSkipped) {
          echoSkipped = true;
          return;
        }
        current.awaited = null;
      }
      storeComposerDraft(slot, text);
    });

    const restore = readComposerDraft(slot) ?? '';
    if (composer.getState().text === restore) {
      if (restore !== '') focusRestored();
    } else {
      current.awaited = restore;
      composer.setText(restore);
    }
    return stop;
  }, [composer, slot, inputTestId, shownNow]);

  useEffect(
    () => () => {
      const last = synced.current;
      synced.current = null;
      if (last === null || unlockComposerDraft(last.slot)) return;
      saveSlot(composer, last);
    },
    [composer],
  );

  return null;
}
