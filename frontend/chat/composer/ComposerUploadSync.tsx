// Keeps the composer's files in step with its upload scope: when the scope changes, files of
// another scope leave the composer (their uploads stay with the manager), the scope's own
// unfinished uploads come back as attachments, and so do the files carried from the new chat's
// composer to this chat; while mounted, files the server deleted leave it.
import { useEffect } from 'react';
import { useComposerRuntime } from '../runtime/ChatRuntimeProvider';
import type { ComposerRuntime } from '../runtime/composerRuntime';
import { uploadManager } from '../uploads/pageUploads';
import type { UploadManager } from '../uploads/uploadManager';
import { uploadScopeKey, type UploadScope } from '../uploads/uploadRecords';
import { takeCarriedComposerFiles } from './carriedComposerFiles';

type SyncManager = Pick<UploadManager, 'entry' | 'restore' | 'entries' | 'composerFile' | 'watch' | 'subscribe' | 'needsComposerRemoval'>;

/** Brings the composer to the scope; answers the stop, after which no late work lands. */
export function syncComposerWithScope(composer: ComposerRuntime, scope: UploadScope, manager: SyncManager = uploadManager): () => void {
  let stopped = false;
  const key = uploadScopeKey(scope);
  for (const attachment of composer.getState().attachments) {
    const entry = manager.entry(attachment.id);
    // The adapter of the new scope leaves another scope's upload alone: only the composer lets go.
    if (entry && entry.scopeKey !== key) void composer.removeAttachment(attachment.id);
  }
  // Watched first, so the restore shares the status read that the scope's stream starts.
  const stopWatching = manager.watch(scope);
  void manager
    .restore(scope)
    .catch(() => [])
    .then(async () => {
      for (const entry of manager.entries(scope)) {
        if (stopped) return;
        if (composer.getState().attachments.some((attachment) => attachment.id === entry.localId)) continue;
        const file = manager.composerFile(entry.localId);
        if (!file) continue;
        await composer.addAttachment(file).catch(() => undefined);
      }
      // Files attached while the chat was being created keep the uploads they have.
      if ('chatId' in scope) {
        for (const file of takeCarriedComposerFiles(scope.chatId)) {
          if (stopped) return;
          await composer.addAttachment(file).catch(() => undefined);
        }
      }
    });
  const unsubscribe = manager.subscribe(() => {
    for (const attachment of composer.getState().attachments) {
      if (manager.needsComposerRemoval(attachment.id)) void composer.removeAttachment(attachment.id);
    }
  });
  return () => {
    stopped = true;
    stopWatching();
    unsubscribe();
  };
}

export function ComposerUploadSync({ scope }: { scope: UploadScope | null | undefined }) {
  const composer = useComposerRuntime();
  const key = scope ? uploadScopeKey(scope) : null;
  useEffect(() => {
    if (!scope) return undefined;
    return syncComposerWithScope(composer, scope);
    // The scope's key decides, not the object the page hands on each render.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [composer, key]);
  return null;
}
