// A long conversation opens with its newest messages only; the older ones are put in above them a
// slice at a time while the page is idle, so the thread shows at once however long it is. A
// location fragment that names an older message has it put in at once.
import { useEffect, useState } from 'react';
import { whenIdle } from '../../platform/routing';
import { useChatRuntime, useThreadState } from '../runtime/ChatRuntimeProvider';
import type { ThreadMessage } from '../runtime/agentChatRuntime';
import { messageElementId } from './threadView';

/** Messages put in when a conversation opens. */
export const FIRST_MOUNTED = 40;
/** Older messages put in per idle moment. */
export const MOUNT_SLICE = 100;
/** An idle moment comes at the latest after this long. */
const IDLE_TIMEOUT_MS = 300;

interface MountState {
  /** The conversation: the id of its first message, or "" while it has none. */
  conversation: string;
  /** The index of the oldest message in the page. */
  first: number;
}

/** The newest `FIRST_MOUNTED` messages of a conversation of `count` messages. */
export function openingFirst(count: number): number {
  return Math.max(0, count - FIRST_MOUNTED);
}

/** Where the mounted messages start after a change of the list: anew for another conversation, else never past the newest window. */
export function nextMountState(state: MountState, conversation: string, count: number): MountState {
  if (state.conversation !== conversation) return { conversation, first: openingFirst(count) };
  const first = Math.min(state.first, openingFirst(count));
  return first === state.first ? state : { conversation, first };
}

function fragmentIndex(messages: readonly ThreadMessage[]): number {
  const fragment = window.location.hash.slice(1);
  if (fragment === '') return -1;
  return messages.findIndex((message) => message.display.role === 'assistant' && messageElementId(message.sources[0]?.id ?? message.display.id) === fragment);
}

/** The index of the oldest message to put in the page. */
export function useProgressiveMount(): number {
  const runtime = useChatRuntime();
  const count = useThreadState((state) => state.messages.length);
  const conversation = useThreadState((state) => state.messages[0]?.display.id ?? '');
  const [state, setState] = useState<MountState>(() => ({ conversation, first: openingFirst(count) }));
  const current = nextMountState(state, conversation, count);
  if (current !== state) setState(current);

  useEffect(() => {
    if (current.first === 0) return undefined;
    return whenIdle(() => setState((previous) => ({ ...previous, first: Math.max(0, previous.first - MOUNT_SLICE) })), IDLE_TIMEOUT_MS);
  }, [current.first]);

  useEffect(() => {
    const mountFragment = () => {
      const index = fragmentIndex(runtime.thread.getState().messages);
      if (index >= 0) setState((previous) => (index < previous.first ? { ...previous, first: Math.max(0, index - FIRST_MOUNTED / 2) } : previous));
    };
    mountFragment();
    window.addEventListener('hashchange', mountFragment);
    return () => window.removeEventListener('hashchange', mountFragment);
  }, [runtime, count]);

  return current.first;
}
