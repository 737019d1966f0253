// The project of the thread that ChatThreadRoot shows, for the views inside it.
import { createContext, useContext } from 'react';

export const ThreadProjectContext = createContext<string | null>(null);

/** The project of the thread, or null. */
export function useThreadProject(): string | null {
  return useContext(ThreadProjectContext);
}
