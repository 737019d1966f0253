// Prints how fast a long streamed reply is assembled into the live turn, part by part, and the
// peak heap while doing it. Run from frontend/:
//   npx jiti dev/benchmarks/turnAssembly.bench.ts
// Goal: the longest block (65,536 code units) in 8-unit deltas assembles in under half a second
// in total, in order and out of order, so that assembly never holds up the stream.
import type { StreamPart } from '../../chat/runs/streamParts';
import { applyPartToLiveTurn, type LiveTurn } from '../../chat/turns/liveTurn';

const BLOCK_LENGTH = 65_536;
const DELTA_LENGTH = 8;
const ROUNDS = 3;
const T0 = '2026-03-01T10:00:00.000Z';

function replyText(): string {
  const sentence = 'The March totals match the ledger except for two rows. ';
  return sentence.repeat(Math.ceil(BLOCK_LENGTH / sentence.length)).slice(0, BLOCK_LENGTH);
}

function textDeltaParts(text: string): StreamPart[] {
  const parts: StreamPart[] = [];
  for (let offset = 0; offset < text.length; offset += DELTA_LENGTH) {
    parts.push({ type: 'text-delta', turnKey: 'k', occurredAt: T0, delta: text.slice(offset, offset + DELTA_LENGTH) });
  }
  return parts;
}

function replyBlockParts(text: string, shuffled: boolean): StreamPart[] {
  const parts: StreamPart[] = [];
  for (let offset = 0; offset < text.length; offset += DELTA_LENGTH) {
    parts.push({
      type: 'assistant-message',
      turnKey: 'k',
      occurredAt: T0,
      blockId: 'reply',
      generationId: 'g',
      disposition: 'final',
      offset,
      delta: text.slice(offset, offset + DELTA_LENGTH),
      totalLength: text.length,
    });
  }
  if (shuffled) {
    // Swap neighbours, so that every other delta arrives ahead of its gap.
    for (let index = 0; index + 1 < parts.length; index += 2) {
      const first = parts[index] as StreamPart;
      parts[index] = parts[index + 1] as StreamPart;
      parts[index + 1] = first;
    }
  }
  return parts;
}

function measure(name: string, parts: StreamPart[], check: (turn: LiveTurn) => boolean): void {
  let best = Number.POSITIVE_INFINITY;
  let peak = 0;
  for (let round = 0; round < ROUNDS; round += 1) {
    const started = performance.now();
    let turn: LiveTurn | null = null;
    for (let index = 0; index < parts.length; index += 1) {
      turn = applyPartToLiveTurn(turn, parts[index] as StreamPart);
      if ((index & 1023) === 0) peak = Math.max(peak, process.memoryUsage().heapUsed);
    }
    best = Math.min(best, performance.now() - started);
    if (turn === null || !check(turn)) throw new Error(`${name}: the assembled turn is wrong`);
  }
  const perPart = (best * 1000) / parts.length;
  console.log(
    `${name}: ${String(parts.length)} parts in ${best.toFixed(0)} ms (${perPart.toFixed(1)} µs a part), peak heap ${(peak / 2 ** 20).toFixed(0)} MiB`,
  );
}

const text = replyText();
const blockText = (turn: LiveTurn): string => {
  const entry = turn.workTrace.entries[0];
  return entry?.type === 'assistant-message' ? entry.text : '';
};
measure('timeline text deltas', textDeltaParts(text), (turn) => turn.timeline[0]?.type === 'text' && turn.timeline[0].rawText === text);
measure('reply block, in order', replyBlockParts(text, false), (turn) => blockText(turn) === text);
measure('reply block, out of order', replyBlockParts(text, true), (turn) => blockText(turn) === text);
