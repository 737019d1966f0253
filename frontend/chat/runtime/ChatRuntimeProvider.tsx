// The chat runtime for the views of one thread, and the hooks through which they follow it. Each
// hook selects what a view needs, so a view renders again only when that changes.
import { createContext, useContext, useSyncExternalStore, type ReactNode } from 'react';
import type { AgentChatRuntime, ThreadState } from './agentChatRuntime';
import type { ComposerRuntime, ComposerState } from './composerRuntime';

const ChatRuntimeContext = createContext<AgentChatRuntime | null>(null);
const ComposerContext = createContext<ComposerRuntime | null>(null);

export const CHAT_RUNTIME_REQUIRED_TEXT = 'useChatRuntime requires ChatRuntimeProvider';

export function ChatRuntimeProvider({ runtime, children }: { runtime: AgentChatRuntime; children: ReactNode }) {
  return <ChatRuntimeContext.Provider value={runtime}>{children}</ChatRuntimeContext.Provider>;
}

export function useChatRuntime(): AgentChatRuntime {
  const runtime = useContext(ChatRuntimeContext);
  if (!runtime) throw new Error(CHAT_RUNTIME_REQUIRED_TEXT);
  return runtime;
}

/** A value of the thread state; the selector answers a primitive or an object kept by the runtime. */
export function useThreadState<T>(selector: (state: ThreadState) => T): T {
  const { thread } = useChatRuntime();
  const read = () => selector(thread.getState());
  return useSyncExternalStore(thread.subscribe, read, read);
}

/** Makes the composers inside use the given one (the edit composer of a message). */
export function ComposerScope({ composer, children }: { composer: ComposerRuntime; children: ReactNode }) {
  return <ComposerContext.Provider value={composer}>{children}</ComposerContext.Provider>;
}

/** The composer of the surrounding scope, else the thread's. */
export function useComposerRuntime(): ComposerRuntime {
  const scoped = useContext(ComposerContext);
  const runtime = useChatRuntime();
  return scoped ?? runtime.composer;
}

export function useComposerState<T>(selector: (state: ComposerState) => T, composer?: ComposerRuntime): T {
  const scoped = useComposerRuntime();
  const target = composer ?? scoped;
  const read = () => selector(target.getState());
  return useSyncExternalStore(target.subscribe, read, read);
}
