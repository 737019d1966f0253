// A small seeded generator of whole numbers (mulberry32), for tests that try many random cases: a
// failure repeats with the same seed.

/** A function that gives a whole number from 0 to `below` - 1, the same sequence for the same seed. */
export function seededRandom(seed: number): (below: number) => number {
  let state = seed;
  return (below) => {
    state = (state + 0x6d2b79f5) | 0;
    let mixed = Math.imul(state ^ (state >>> 15), state | 1);
    mixed ^= mixed + Math.imul(mixed ^ (mixed >>> 7), mixed | 61);
    return ((mixed ^ (mixed >>> 14)) >>> 0) % below;
  };
}
