// The current project's threads, as the sidebar frame provides them to the page: the value of
// `useProjectThreads`. Without a provider there is no project: no threads, nothing active, and
// creating answers that nothing was created.
import { createContext, useContext } from 'react';
import type { Chat } from './chatRecord';

/** The permission settings a new thread starts with. */
export interface ThreadAutonomy {
  level: string;
  budget: number;
}

export interface EnsureThreadOptions {
  /** Called as soon as a new chat exists. */
  onCreated?: (chatId: string) => void;
  /** Keeps the current address instead of opening the new chat. */
  shouldPreserveWorkspace?: boolean;
}

export interface ProjectThreads {
  /** The project's threads in the server's order; null while unknown. */
  threads: readonly Chat[] | null;
  /** The chat of "/chats/:chatId", else the query parameter "thread", else null. */
  activeThread: string | null;
  /** Creates a thread and opens it; false while another creation runs or when it fails. */
  createThread: (modelId?: string, autonomy?: ThreadAutonomy) => Promise<boolean>;
  /** A createThread runs. */
  creandoThread: boolean;
  /** The active thread, or a thread created for the first turn; null when none could be created. */
  ensureThread: (modelId?: string, autonomy?: ThreadAutonomy, options?: EnsureThreadOptions) => Promise<string | null>;
  /** Loads the list again. */
  refrescar: () => Promise<void>;
  /** Drops "thread" from the address when it names this chat; answers whether the chat was active. */
  discardRouteThread: (chatId: string) => boolean;
}

export const NO_PROJECT_THREADS: ProjectThreads = Object.freeze({
  threads: null,
  activeThread: null,
  createThread: () => Promise.resolve(false),
  creandoThread: false,
  ensureThread: () => Promise.resolve(null),
  refrescar: () => Promise.resolve(),
  discardRouteThread: () => false,
});

export const ProjectThreadsContext = createContext<ProjectThreads>(NO_PROJECT_THREADS);

export function useProjectThreadsContext(): ProjectThreads {
  return useContext(ProjectThreadsContext);
}
