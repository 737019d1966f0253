// The named slots through which a chat page configures its thread view and composer. The page
// hands a new object on every render; views that read one slot render again only when that slot
// changes.
import { createContext, useContext, useLayoutEffect, useState, useSyncExternalStore, type ReactNode, type Ref } from 'react';
import type { UploadScope } from '../uploads/uploadRecords';
import { createStore, type WritableStore } from './store';

export const THREAD_SLOTS_REQUIRED_TEXT = 'useThreadSlots requires ThreadSlotsProvider';

/** The "/" menu the composer offers. */
export type SlashCommandsSlot = 'project' | 'new-chat' | 'none';

export interface PromptContextSlot {
  projectName?: string;
  automations: readonly { id: string; name: string }[];
}

export interface MentionEntity {
  type: string;
  id: string;
  name: string;
}

export interface ContextBudgetSlot {
  modelId: string | null;
  chatId?: string;
  projectId?: string;
}

/** The decision area, or a function of a callback that reports whether the decision is active. */
export type PendingDecisionSlot = ReactNode | ((onActiveChange: (active: boolean) => void) => ReactNode);

export interface ThreadSlots {
  // The thread view.
  /** Shown in an empty thread; given empty, nothing shows; absent, the default welcome. */
  welcome?: ReactNode;
  beforeMessages?: ReactNode;
  aboveComposer?: ReactNode;
  isReconnecting?: boolean;
  onRetryTurn?: () => void;
  onContinueStopped?: () => void;
  onContinueBudget?: (prompt: string) => Promise<void>;
  hasPendingDecision?: boolean;
  isContinuationBlocked?: boolean;
  renderAssistantExtras?: (text: string, isLast: boolean, messageId: string) => ReactNode;
  /** Upload ids of files that a pending approval names. */
  filesAwaitingApproval?: readonly string[];
  // The composer.
  composerRef?: Ref<HTMLElement>;
  composerInputTestId?: string;
  composerSubmitTestId?: string;
  composerPlaceholder?: string;
  slashCommands?: SlashCommandsSlot;
  promptContext?: PromptContextSlot;
  showProjectAgentCommand?: boolean;
  mentionControl?: ReactNode;
  mentionEntities?: readonly MentionEntity[];
  projectControl?: ReactNode;
  executionControl?: ReactNode;
  modelControl?: ReactNode;
  contextBudget?: ContextBudgetSlot;
  errorBanner?: ReactNode;
  pendingDecision?: PendingDecisionSlot;
  pendingDecisionKey?: string;
  isCancellationPending?: boolean;
  // Both.
  enableAttachments?: boolean;
  uploadScope?: UploadScope | null;
}

const ThreadSlotsContext = createContext<WritableStore<ThreadSlots> | null>(null);

/** An object or array literal: data a page may build again on every render. */
function isPlainData(value: unknown): value is Record<string, unknown> {
  if (typeof value !== 'object' || value === null || '$$typeof' in value) return false;
  const prototype: unknown = Object.getPrototypeOf(value);
  return prototype === Object.prototype || prototype === Array.prototype;
}

/** The same value, or plain data holding the same values at every depth (elements and functions by identity). */
export function sameSlotValue(a: unknown, b: unknown): boolean {
  if (Object.is(a, b)) return true;
  if (!isPlainData(a) || !isPlainData(b) || Array.isArray(a) !== Array.isArray(b)) return false;
  const keys = Object.keys(a);
  return keys.length === Object.keys(b).length && keys.every((key) => Object.hasOwn(b, key) && sameSlotValue(a[key], b[key]));
}

/**
 * The slots to keep after the page's render: each slot whose data did not change keeps the value
 * before, and when none changed the same object stays, so a page that renders often (and builds its
 * slot objects anew) does not render again the views that read them.
 */
export function settledSlots(previous: ThreadSlots, next: ThreadSlots): ThreadSlots {
  const keys = Object.keys(next) as (keyof ThreadSlots)[];
  let changed = keys.length !== Object.keys(previous).length;
  const settled: Record<string, unknown> = {};
  for (const key of keys) {
    const same = Object.hasOwn(previous, key) && sameSlotValue(previous[key], next[key]);
    settled[key] = same ? previous[key] : next[key];
    changed ||= !same;
  }
  return changed ? settled : previous;
}

export function ThreadSlotsProvider({ slots, children }: { slots: ThreadSlots; children: ReactNode }) {
  const [store] = useState(() => createStore(slots));
  useLayoutEffect(() => {
    store.setState(settledSlots(store.getState(), slots));
  }, [store, slots]);
  return <ThreadSlotsContext.Provider value={store}>{children}</ThreadSlotsContext.Provider>;
}

function useSlotsStore(): WritableStore<ThreadSlots> {
  const store = useContext(ThreadSlotsContext);
  if (!store) throw new Error(THREAD_SLOTS_REQUIRED_TEXT);
  return store;
}

export function useThreadSlots(): ThreadSlots {
  const store = useSlotsStore();
  return useSyncExternalStore(store.subscribe, store.getState, store.getState);
}

/** One slot; the view renders again only when it changes. */
export function useThreadSlot<Key extends keyof ThreadSlots>(key: Key): ThreadSlots[Key] {
  const store = useSlotsStore();
  const read = () => store.getState()[key];
  return useSyncExternalStore(store.subscribe, read, read);
}
