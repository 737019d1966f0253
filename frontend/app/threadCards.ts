// The cards the thread shows for the agent's tools, each defined by the subsystem that owns its
// tool; a card's code loads when a message first shows it.
import { connectionRequestThreadCard } from '../agents';
import { workStepsThreadCard } from '../chat';
import type { ThreadCardDefinition } from '../chat/contracts';

export const THREAD_CARDS: readonly ThreadCardDefinition[] = [workStepsThreadCard, connectionRequestThreadCard];
