// The document upload queue under a large folder: 1,000 files queued while uploads answer after a
// delay, and the name-clash rule for them against 10,000 existing documents. Prints the time to
// queue all, the cost of one publish (the list replaced and every subscriber called) and the peak
// heap. Run from frontend/:
//   npm run bench:documents
// Goal: the 1,000 files queued within 1 s, and each publish under 2 ms, so that views stay smooth
// while a large folder uploads.
import { it } from 'vitest';
import { DEFAULT_UPLOAD_LIMITS } from '../../platform/files';
import type { Document } from '../../workspace/documents/documentRecords';
import { resolveUploadConflicts } from '../../workspace/documents/resolveUploadConflicts';
import { createDocumentUploadQueue } from '../../workspace/documents/uploadQueue';

const FILES = 1_000;
const EXISTING = 10_000;
const UPLOAD_DELAY_MS = 50;
const SUBSCRIBERS = 20;

function heapMib(): number {
  return process.memoryUsage().heapUsed / (1024 * 1024);
}

it('prints the figures of queuing a large folder', async () => {
  let peakHeap = heapMib();
  const sample = () => (peakHeap = Math.max(peakHeap, heapMib()));
  const existing: Document[] = Array.from({ length: EXISTING }, (_, index) => ({
    id: `d${String(index)}`,
    path: `Archive/${String(index % 100)}/statement-${String(index)}.csv`,
    name: `statement-${String(index)}.csv`,
    folder: `Archive/${String(index % 100)}`,
    bytes: 1000,
    contentType: 'text/csv',
    createdAt: '',
    updatedAt: '2025-01-01T00:00:00.000Z',
    viewerKind: 'text',
    searchStatus: 'ready',
  }));
  const files = Array.from({ length: FILES }, (_, index) => ({
    file: new File([`row,${String(index)}\n`], `statement-${String(index)}.csv`),
    path: `Archive/${String(index % 100)}/statement-${String(index)}.csv`,
  }));

  const resolveStart = performance.now();
  const resolved = resolveUploadConflicts(files, existing, 'keep', (path) => `${path}: too long`);
  const resolveMs = performance.now() - resolveStart;
  sample();

  const queue = createDocumentUploadQueue({
    upload: (_projectId, _file, path) =>
      new Promise((resolve) => setTimeout(() => resolve({ ...existing[0], id: `new:${path}`, path } as Document), UPLOAD_DELAY_MS)),
    loadLimits: () => Promise.resolve(DEFAULT_UPLOAD_LIMITS),
    currentLimits: () => DEFAULT_UPLOAD_LIMITS,
    maxBytesForFileName: (_name, limits) => limits.maxFileBytes,
    showError: () => undefined,
    documentsChanged: () => undefined,
    texts: {
      unsupportedTitle: () => '',
      unsupportedDescription: () => '',
      emptyTitle: () => '',
      emptyDescription: () => '',
      tooLargeTitle: () => '',
      tooLargeDescription: () => '',
      invalidTitle: () => '',
      forbidden: () => '',
      connectionLost: () => '',
    },
    target: new EventTarget(),
    newId: () => crypto.randomUUID(),
  });
  // Views that each pick their project's entries, as `useDocumentUploads` does.
  for (let index = 0; index < SUBSCRIBERS; index += 1) {
    queue.subscribe(() => {
      queue.snapshot().filter((upload) => upload.projectId === 'p1');
    });
  }

  const queueStart = performance.now();
  for (const item of resolved.items) {
    await queue.enqueue('p1', item.file, item.path, item.replacement);
  }
  const queueMs = performance.now() - queueStart;
  sample();

  while (queue.snapshot().some((upload) => upload.status === 'uploading')) {
    await new Promise((resolve) => setTimeout(resolve, UPLOAD_DELAY_MS));
    sample();
  }
  // One publish measured alone: a completed entry pruned, the list replaced and every subscriber called.
  const publishes: number[] = [];
  for (const upload of queue.snapshot().slice(0, 200)) {
    const start = performance.now();
    queue.pruneListed('p1', [{ id: upload.document?.id ?? '' }]);
    publishes.push(performance.now() - start);
  }
  publishes.sort((first, second) => first - second);
  const percentile = (share: number) => publishes[Math.min(publishes.length - 1, Math.floor(publishes.length * share))] ?? 0;

  console.log(
    [
      `documents queue: ${String(FILES)} files against ${String(EXISTING)} existing documents`,
      `  resolve name clashes: ${resolveMs.toFixed(1)} ms`,
      `  queue all:            ${queueMs.toFixed(1)} ms (goal: under 1000 ms)`,
      `  one publish:          median ${percentile(0.5).toFixed(3)} ms, 99th percentile ${percentile(0.99).toFixed(3)} ms with ${String(SUBSCRIBERS)} subscribers (goal: under 2 ms)`,
      `  peak heap:            ${peakHeap.toFixed(1)} MiB`,
    ].join('\n'),
  );
});
