// A thread's composer with its own runtime, for tests that drive the composer box as a page does.
import type { AgentChatRuntime } from '../runtime/agentChatRuntime';
import { ChatRuntimeProvider } from '../runtime/ChatRuntimeProvider';
import { ThreadSlotsProvider, type ThreadSlots } from '../runtime/threadSlots';
import { useAgentChatRuntime } from '../runtime/useAgentChatRuntime';
import { ChatThreadRoot } from './ChatThreadRoot';

const ignore = () => {};

export function ComposerTestHost({ slots = {}, onRuntime }: { slots?: ThreadSlots; onRuntime: (runtime: AgentChatRuntime) => void }) {
  const runtime = useAgentChatRuntime({ messages: [], isRunning: false, onNew: ignore, onCancel: ignore });
  onRuntime(runtime);
  return (
    <ChatRuntimeProvider runtime={runtime}>
      <ThreadSlotsProvider slots={slots}>
        <ChatThreadRoot />
      </ThreadSlotsProvider>
    </ChatRuntimeProvider>
  );
}
