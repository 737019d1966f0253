// The development page's workflow: restore the scope's unfinished uploads, follow its live
// updates, and add chosen files, keeping the refusals to show.
import { useCallback, useEffect, useMemo, useState } from 'react';
import { uploadLiveUpdates, uploadManager } from '../../../chat/uploads/pageUploads';
import { useUploadManagerSnapshot } from '../../../chat/uploads/uploadHooks';
import type { UploadManager } from '../../../chat/uploads/uploadManager';
import type { Upload, UploadEntry, UploadScope } from '../../../chat/uploads/uploadRecords';

export interface DraftUploads {
  entries: UploadEntry[];
  /** What the server reports of the scope, from the live updates. */
  serverFiles: Upload[];
  refusals: string[];
  choose: (files: readonly File[]) => void;
}

export function useDraftUploads(scope: UploadScope | null): DraftUploads {
  const select = useMemo(() => (manager: Pick<UploadManager, 'entries'>) => (scope ? manager.entries(scope) : []), [scope]);
  const entries = useUploadManagerSnapshot(select);
  const [serverFiles, setServerFiles] = useState<Upload[]>([]);
  const [refusals, setRefusals] = useState<string[]>([]);

  useEffect(() => {
    if (!scope) return undefined;
    void uploadManager.restore(scope);
    const unwatch = uploadManager.watch(scope);
    const unlisten = uploadLiveUpdates.watch(scope, ({ files }) => setServerFiles(files));
    return () => {
      unwatch();
      unlisten();
    };
  }, [scope]);

  const choose = useCallback(
    (files: readonly File[]) => {
      if (!scope) return;
      void uploadManager.add(scope, files).then(({ rejected }) => setRefusals(rejected.map(({ file, code }) => `${file.name}: ${code}`)));
    },
    [scope],
  );

  return { entries, serverFiles, refusals, choose };
}
