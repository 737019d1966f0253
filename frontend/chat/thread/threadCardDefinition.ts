// What a subsystem writes to show a card of its own in the agent's messages: the tool the card
// belongs to, where it goes in the message and how its view loads. The app composes the list.
import type { ComponentType } from 'react';
import type { ToolCallPart } from '../messages/displayMessage';

/** What a card may do with the thread it shows in. */
export interface ThreadCardThread {
  /** Whether a run of the thread goes on now; read when the card acts. */
  isRunning: () => boolean;
  /** Sends a message to the agent as the member would; the page shows a failure to send. */
  send: (text: string) => void;
}

export interface ThreadCardProps {
  /** The message's finished, successful calls of the card's tool, in their order. */
  calls: readonly ToolCallPart[];
  /** The message is still being written. */
  isRunning: boolean;
  thread: ThreadCardThread;
}

/** Where a card goes in its message: above the reply's text or below it. */
export type ThreadCardPlace = 'above-reply' | 'below-reply';

export interface ThreadCardDefinition {
  /** The tool whose finished, successful calls the card shows; one card per tool. */
  toolName: string;
  place: ThreadCardPlace;
  /** The card's view, loaded when a message first shows the card. */
  load: () => Promise<ComponentType<ThreadCardProps>>;
}
