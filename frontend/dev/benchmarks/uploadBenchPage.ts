// The page side of the upload benchmark: uploads the chosen files through the page's upload
// manager, or (the floor) through the same protocol with one plain fetch PUT after another, and
// answers the seconds each took. Built into a single script by uploadThroughput.bench.ts.
import { rebaseApiPath } from '../../platform/api';
import { loadUploadLimits, uploadManager, uploadSessionsApi } from '../../chat/uploads/pageUploads';

async function viaManager(files: File[], draftKey: string): Promise<number> {
  await loadUploadLimits();
  await uploadManager.load();
  const started = performance.now();
  const { accepted, rejected } = await uploadManager.add({ draftKey }, files);
  if (rejected.length > 0) throw new Error(`refused: ${rejected.map(({ file, code }) => `${file.name} ${code}`).join(', ')}`);
  await Promise.all(accepted.map((entry) => uploadManager.whenTransferred(entry.localId)));
  return (performance.now() - started) / 1000;
}

async function viaSequentialFetch(files: File[], draftKey: string): Promise<number> {
  const started = performance.now();
  for (const file of files) {
    const { files: items } = await uploadSessionsApi.init({
      scope: { draftKey },
      files: [{ clientKey: crypto.randomUUID(), name: file.name, size: file.size, contentType: file.type || 'application/octet-stream' }],
    });
    const item = items[0];
    if (!item || 'error' in item) throw new Error(`init failed for ${file.name}`);
    const parts = [];
    for (const target of item.parts) {
      const start = (target.partNumber - 1) * item.partSize;
      // A direct fetch: a part goes to its signed address, and its answer's ETag is read.
      const answer = await fetch(rebaseApiPath(target.url), { method: 'PUT', body: file.slice(start, start + item.partSize), headers: target.headers ?? {} });
      const etag = answer.headers.get('ETag');
      if (!answer.ok || etag === null) throw new Error(`part ${target.partNumber} of ${file.name} failed with ${answer.status}`);
      parts.push({ partNumber: target.partNumber, etag });
    }
    await uploadSessionsApi.complete(item.uploadId, { parts });
  }
  return (performance.now() - started) / 1000;
}

function chosenFiles(): File[] {
  const input = document.getElementById('files');
  if (!(input instanceof HTMLInputElement)) throw new Error('the page has no file input');
  return Array.from(input.files ?? []);
}

Object.assign(window, {
  uploadBench: {
    viaManager: (draftKey: string) => viaManager(chosenFiles(), draftKey),
    viaSequentialFetch: (draftKey: string) => viaSequentialFetch(chosenFiles(), draftKey),
  },
});
