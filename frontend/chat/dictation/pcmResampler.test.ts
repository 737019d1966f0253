// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { createPcmResampler, toPcm16Sample } from './pcmResampler';

function resampleSecond(rate: number, blockLength: number): Int16Array[] {
  const resampler = createPcmResampler(rate);
  const out: Int16Array[] = [];
  for (let start = 0; start < rate; start += blockLength) {
    const block = new Float32Array(Math.min(blockLength, rate - start)).map((_, index) => 0.5 * Math.sin((2 * Math.PI * 440 * (start + index)) / rate));
    out.push(resampler.push(block));
  }
  return out;
}

const total = (blocks: Int16Array[]) => blocks.reduce((sum, block) => sum + block.length, 0);

describe('resampling to 16 kHz', () => {
  it.each([
    { rate: 48_000, block: 128 },
    { rate: 44_100, block: 128 },
    { rate: 48_000, block: 4_096 },
    { rate: 22_050, block: 128 },
  ])('keeps one second at $rate Hz in blocks of $block as 16,000 samples', ({ rate, block }) => {
    const blocks = resampleSecond(rate, block);
    expect(Math.abs(total(blocks) - 16_000)).toBeLessThanOrEqual(1);
  });

  it('carries the position across blocks: 128-sample blocks at 48 kHz give 42 or 43 samples', () => {
    const lengths = new Set(resampleSecond(48_000, 128).map((block) => block.length));
    expect([...lengths].sort()).toEqual([42, 43]);
  });

  it('passes 16 kHz through sample for sample', () => {
    const block = Float32Array.from([0, 0.5, -0.5, 1]);
    expect([...createPcmResampler(16_000).push(block)]).toEqual([0, 16_383, -16_384, 32_767]);
  });

  it('keeps a 440 Hz tone at its level through the low-pass', () => {
    const samples = resampleSecond(48_000, 128).flatMap((block) => [...block]);
    const peak = Math.max(...samples.slice(1_000));
    expect(peak).toBeGreaterThan(0.45 * 32_767);
  });
});

describe('the 16-bit conversion', () => {
  it.each([
    [0, 0],
    [1, 32_767],
    [-1, -32_768],
    [1.5, 32_767],
    [-2, -32_768],
    [0.5, 16_383],
    [-0.5, -16_384],
    [0.00002, 0],
    [-0.00002, 0],
    [Number.NaN, 0],
  ])('%f becomes %i', (sample, expected) => {
    expect(toPcm16Sample(sample)).toBe(expected);
  });
});
