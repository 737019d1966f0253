// Resamples, converts and frames 60 s of 48 kHz audio in 128-sample blocks, as a dictation does,
// and prints the real-time factor (goal: at least 200) and the heap growth over the run (goal: none).
import { encodeAudioEvent } from '../../chat/dictation/eventStreamFraming';
import { createPcmResampler } from '../../chat/dictation/pcmResampler';

const RATE = 48_000;
const BLOCK = 128;
const SECONDS = 60;
const FRAME = 1_600;

function run(): { milliseconds: number; frames: number } {
  const resampler = createPcmResampler(RATE);
  const block = new Float32Array(BLOCK);
  const frame = new Int16Array(FRAME);
  let filled = 0;
  let frames = 0;
  const started = performance.now();
  for (let offset = 0; offset < RATE * SECONDS; offset += BLOCK) {
    for (let index = 0; index < BLOCK; index += 1) block[index] = 0.3 * Math.sin((2 * Math.PI * 220 * (offset + index)) / RATE);
    const samples = resampler.push(block);
    let at = 0;
    while (at < samples.length) {
      const count = Math.min(FRAME - filled, samples.length - at);
      frame.set(samples.subarray(at, at + count), filled);
      filled += count;
      at += count;
      if (filled === FRAME) {
        encodeAudioEvent(frame);
        frames += 1;
        filled = 0;
      }
    }
  }
  return { milliseconds: performance.now() - started, frames };
}

const collect = (globalThis as { gc?: () => void }).gc;
run();
collect?.();
const before = process.memoryUsage().heapUsed;
const { milliseconds, frames } = run();
collect?.();
const after = process.memoryUsage().heapUsed;
console.log(`audio: ${String(SECONDS)} s at ${String(RATE)} Hz in blocks of ${String(BLOCK)}; frames sent: ${String(frames)}`);
console.log(`time: ${milliseconds.toFixed(1)} ms; real-time factor: ${((SECONDS * 1000) / milliseconds).toFixed(0)} (goal 200)`);
console.log(`heap growth: ${((after - before) / 1024).toFixed(0)} KB${collect ? '' : ' (run node with --expose-gc for an exact figure)'}`);
