// Turns the capture's blocks of float samples at the audio context's rate into 16 kHz signed
// 16-bit samples. The read position is carried from one block to the next, so blocks whose length
// is not a multiple of the rate ratio lose no time, and a short low-pass runs before decimating.

export const TARGET_SAMPLE_RATE = 16_000;

/** A float sample as a signed 16-bit value: clamped to -1..1, scaled by 32,768 below zero and 32,767 above, cut toward zero. */
export function toPcm16Sample(sample: number): number {
  const clamped = Number.isNaN(sample) ? 0 : Math.max(-1, Math.min(1, sample));
  // "| 0" cuts toward zero and makes -0 a plain 0.
  return (clamped < 0 ? clamped * 32_768 : clamped * 32_767) | 0;
}

export interface PcmResampler {
  /** The 16 kHz samples of the next block of the recording. */
  push: (block: Float32Array) => Int16Array;
}

/** A resampler for one recording at the given input rate. */
export function createPcmResampler(inputRate: number): PcmResampler {
  if (inputRate === TARGET_SAMPLE_RATE || !(inputRate > 0)) {
    return {
      push(block) {
        const out = new Int16Array(block.length);
        for (let index = 0; index < block.length; index += 1) out[index] = toPcm16Sample(block[index] ?? 0);
        return out;
      },
    };
  }
  const ratio = inputRate / TARGET_SAMPLE_RATE;
  // Two one-pole stages at about 7 kHz keep most of what would fold back above 8 kHz out.
  const alpha = 1 - Math.exp((-2 * Math.PI * 7_000) / inputRate);
  let first = 0;
  let second = 0;
  // The input index of the next output sample, counted from the start of the next block.
  let position = 0;
  return {
    push(block) {
      const length = block.length;
      const count = position < length ? Math.ceil((length - position) / ratio) : 0;
      const out = new Int16Array(count);
      let written = 0;
      let next = position;
      for (let index = 0; index < length; index += 1) {
        const sample = block[index] ?? 0;
        first += alpha * (sample - first);
        second += alpha * (first - second);
        while (written < count && Math.floor(next) === index) {
          out[written] = toPcm16Sample(inputRate > TARGET_SAMPLE_RATE ? second : sample);
          written += 1;
          next += ratio;
        }
      }
      position = next - length;
      return written === count ? out : out.subarray(0, written);
    },
  };
}
