// Copying a text to the clipboard with a short-lived mark: "copying" while the write runs, then
// "copied" for a while. A failed write changes nothing.
import { useEffect, useRef, useState } from 'react';

export const COPIED_MARK_MS = 1600;

export type CopyState = 'idle' | 'copying' | 'copied';

export function useCopyText(): { state: CopyState; copy: (text: string) => Promise<void> } {
  const [state, setState] = useState<CopyState>('idle');
  const timer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  useEffect(() => () => clearTimeout(timer.current), []);
  const copy = async (text: string) => {
    clearTimeout(timer.current);
    setState('copying');
    try {
      await navigator.clipboard.writeText(text);
    } catch {
      setState('idle');
      return;
    }
    setState('copied');
    timer.current = setTimeout(() => setState('idle'), COPIED_MARK_MS);
  };
  return { state, copy };
}
