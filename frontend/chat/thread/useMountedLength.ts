// How much of a reply's text is in the page. Parsing and laying out Markdown takes time in
// proportion to its length, and a render outside a transition does all of it in one task; so a
// reply that opens long (a stored reply, "Show more") goes in a part at a time: its beginning at
// once, the rest a step per idle moment, each step a transition that input interrupts.
import { startTransition, useEffect, useState } from 'react';
import { whenIdle } from '../../platform/routing';

/** Characters that go into the page at once when a reply opens. */
export const FIRST_MOUNT = 3_000;
/** Characters added per step after that. */
export const MOUNT_STEP = 10_000;
/** Growth of up to this many characters (a streaming reply between two frames) goes in at once. */
const GROWTH_AT_ONCE = 2_000;
/** A step waits at most this long for an idle moment. */
const MOUNT_STEP_WAIT_MS = 100;

/** The characters of a text of `length` that are in the page. */
export function useMountedLength(length: number): number {
  const [mounted, setMounted] = useState(() => Math.min(length, FIRST_MOUNT));
  const shown = length - mounted <= GROWTH_AT_ONCE ? length : mounted;
  if (shown !== mounted) setMounted(shown);
  useEffect(() => {
    if (shown >= length) return undefined;
    return whenIdle(() => startTransition(() => setMounted((previous) => Math.min(length, previous + MOUNT_STEP))), MOUNT_STEP_WAIT_MS);
  }, [shown, length]);
  return shown;
}
