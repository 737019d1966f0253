// Prints how many stream parts a second the event-block parser, the part check and the send
// journal get through, and the peak heap while doing it. Run from frontend/:
//   npx jiti dev/benchmarks/streamThroughput.bench.ts
// Goal: at least 200,000 parts a second, so that parsing never holds up a streaming reply.
import { addPendingJournalEntry, settleJournalEntry } from '../../chat/runs/sendJournal';
import { parseEventStreamBuffer, parseStreamPart } from '../../chat/runs/streamParts';

const PART_COUNT = 100_000;
const CHUNK_BYTES = 4096;
const ROUNDS = 5;

/** An in-memory session storage, as Node has none. */
class MemoryStorage {
  private readonly values = new Map<string, string>();
  getItem(key: string): string | null {
    return this.values.get(key) ?? null;
  }
  setItem(key: string, value: string): void {
    this.values.set(key, value);
  }
  removeItem(key: string): void {
    this.values.delete(key);
  }
  clear(): void {
    this.values.clear();
  }
}
Object.defineProperty(globalThis, 'sessionStorage', { value: new MemoryStorage(), configurable: true });

function streamText(): string {
  const blocks: string[] = [];
  for (let index = 1; index <= PART_COUNT; index += 1) {
    let part: unknown;
    if (index % 50 === 0) {
      part = { type: 'tool-started', turnKey: 't1', toolCallId: `c${index}`, toolName: 'search', label: 'Searching' };
    } else if (index % 10 === 0) {
      part = { type: 'assistant-message', turnKey: 't1', blockId: 'b1', offset: index % 60000, delta: 'word ', generationId: 'g1', disposition: 'pending' };
    } else {
      part = { type: 'text-delta', turnKey: 't1', delta: `token ${index} ` };
    }
    blocks.push(`id: ${index}\ndata: ${JSON.stringify(part)}\n\n`);
    if (index % 1000 === 0) blocks.push(': keep-alive\n\n');
  }
  return blocks.join('');
}

function run(text: string): { parts: number; milliseconds: number; peakHeap: number } {
  const bytes = new TextEncoder().encode(text);
  const decoder = new TextDecoder();
  let buffer = '';
  let parts = 0;
  let peakHeap = process.memoryUsage().heapUsed;
  const started = performance.now();
  for (let offset = 0; offset < bytes.length; offset += CHUNK_BYTES) {
    buffer += decoder.decode(bytes.subarray(offset, offset + CHUNK_BYTES), { stream: true });
    const parsed = parseEventStreamBuffer(buffer);
    buffer = parsed.rest;
    for (const event of parsed.events) {
      if (parseStreamPart(event.data)) parts += 1;
      if (parts % 1000 === 0) {
        // One send journal round per thousand parts: a turn's start and its settling.
        addPendingJournalEntry('bench-chat', `key-${parts}`, '{"content":"Hello","delivery":"queue_if_busy"}');
        settleJournalEntry('bench-chat', `key-${parts}`);
      }
    }
    if (offset % (CHUNK_BYTES * 256) === 0) peakHeap = Math.max(peakHeap, process.memoryUsage().heapUsed);
  }
  const milliseconds = performance.now() - started;
  return { parts, milliseconds, peakHeap: Math.max(peakHeap, process.memoryUsage().heapUsed) };
}

const text = streamText();
console.log(`stream: ${PART_COUNT} parts, ${(text.length / 1024 / 1024).toFixed(1)} MiB, chunks of ${CHUNK_BYTES} bytes`);
let best = 0;
for (let round = 1; round <= ROUNDS; round += 1) {
  const { parts, milliseconds, peakHeap } = run(text);
  const rate = parts / (milliseconds / 1000);
  best = Math.max(best, rate);
  console.log(
    `round ${round}: ${parts} parts in ${milliseconds.toFixed(0)} ms = ${Math.round(rate).toLocaleString('en')} parts/s, peak heap ${(peakHeap / 1024 / 1024).toFixed(1)} MiB`,
  );
}
console.log(`best: ${Math.round(best).toLocaleString('en')} parts/s (goal 200,000): ${best >= 200_000 ? 'met' : 'NOT met'}`);
