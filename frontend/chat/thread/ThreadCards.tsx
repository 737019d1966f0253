// The cards that the subsystems register for their tools, in the agent's messages. The app provides
// the list it composes; a provider inside another adds its cards to the enclosing ones (a test adds
// a made-up card around the app's). A message shows a tool's card once it holds a finished,
// successful call of the tool, and the card's code loads the first time one shows.
import { createContext, memo, useContext, useMemo, useState, type ComponentType, type ReactNode } from 'react';
import { onDemandModule } from '../../platform/routing';
import type { DisplayPart, ToolCallPart } from '../messages/displayMessage';
import { useChatRuntime } from '../runtime/ChatRuntimeProvider';
import type { ThreadCardDefinition, ThreadCardPlace, ThreadCardProps, ThreadCardThread } from './threadCardDefinition';

export type ThreadCardList = readonly ThreadCardDefinition[];

/** A registered card with its on-demand view. */
interface ThreadCardEntry {
  card: ThreadCardDefinition;
  View: ComponentType<ThreadCardProps>;
}

const ThreadCardsContext = createContext<readonly ThreadCardEntry[]>([]);

/** The enclosing cards followed by the new ones; a tool given two cards is refused. */
export function joinThreadCards(enclosing: ThreadCardList, cards: ThreadCardList): ThreadCardList {
  const tools = new Set<string>();
  for (const card of [...enclosing, ...cards]) {
    if (tools.has(card.toolName)) throw new Error(`Two thread cards for the tool "${card.toolName}"`);
    tools.add(card.toolName);
  }
  return [...enclosing, ...cards];
}

// One on-demand view per definition, shared by every provider that lists it.
const views = new WeakMap<ThreadCardDefinition, ComponentType<ThreadCardProps>>();

function entryOf(card: ThreadCardDefinition): ThreadCardEntry {
  let View = views.get(card);
  if (View === undefined) {
    View = onDemandModule(card.load).view((loaded) => loaded);
    views.set(card, View);
  }
  return { card, View };
}

export interface ThreadCardsProviderProps {
  /** Taken once, when the provider mounts. */
  cards: ThreadCardList;
  children: ReactNode;
}

export function ThreadCardsProvider({ cards, children }: ThreadCardsProviderProps) {
  const enclosing = useContext(ThreadCardsContext);
  const [entries] = useState(() =>
    joinThreadCards(
      enclosing.map((entry) => entry.card),
      cards,
    ).map(entryOf),
  );
  return <ThreadCardsContext.Provider value={entries}>{children}</ThreadCardsContext.Provider>;
}

function finishedCalls(parts: readonly DisplayPart[], toolName: string): ToolCallPart[] {
  return parts.filter((part): part is ToolCallPart => part.type === 'tool-call' && part.toolName === toolName && !part.isError && part.result !== undefined);
}

interface ThreadCardSlotProps {
  entry: ThreadCardEntry;
  parts: readonly DisplayPart[];
  isRunning: boolean;
  thread: ThreadCardThread;
}

const ThreadCardSlot = memo(function ThreadCardSlot({ entry, parts, isRunning, thread }: ThreadCardSlotProps) {
  const { card, View } = entry;
  const calls = useMemo(() => finishedCalls(parts, card.toolName), [parts, card.toolName]);
  return calls.length === 0 ? null : <View calls={calls} isRunning={isRunning} thread={thread} />;
});

export interface ThreadCardsProps {
  /** The message's parts. */
  parts: readonly DisplayPart[];
  isRunning: boolean;
  place: ThreadCardPlace;
}

/** The registered cards of the place that the message's tool calls ask for, in the list's order. */
export function ThreadCards({ parts, isRunning, place }: ThreadCardsProps) {
  const entries = useContext(ThreadCardsContext);
  const runtime = useChatRuntime();
  const thread = useMemo<ThreadCardThread>(
    () => ({
      isRunning: () => runtime.thread.getState().isRunning,
      send: (text) => {
        // The page shows its own failures of sending a message.
        void runtime.sendText(text).catch(() => undefined);
      },
    }),
    [runtime],
  );
  return entries.map((entry) =>
    entry.card.place === place ? <ThreadCardSlot key={entry.card.toolName} entry={entry} parts={parts} isRunning={isRunning} thread={thread} /> : null,
  );
}
