// The live assistant row of a shown list and the turn's current record of it. Kept apart from the
// transcript merge so the thread runtime takes this alone onto the start route.
import type { ChatMessage } from './chatMessage';

/** The fields that `liveAssistantMessage` (in the transcript merge) may set; any other field of the row is the page's own. */
const LIVE_ASSISTANT_FIELDS: ReadonlySet<string> = new Set<keyof ChatMessage>([
  'id',
  'role',
  'content',
  'createdAt',
  'workTrace',
  'timeline',
  'publicProgress',
  'acceptedAt',
  'failure',
  'stopped',
  'hasExternalEffects',
  'textFrozen',
]);

/**
 * The live assistant row of a shown list brought up to date with the turn's current record: the
 * turn's fields as they are now (a field it no longer has goes), and what the page added to the row
 * (its plan documents) kept.
 */
export function withCurrentLiveAssistant(row: ChatMessage, current: ChatMessage): ChatMessage {
  const record: ChatMessage = { ...current };
  for (const [key, value] of Object.entries(row)) {
    if (!LIVE_ASSISTANT_FIELDS.has(key)) (record as unknown as Record<string, unknown>)[key] = value;
  }
  return record;
}
