// Ratings and comments of the agent's replies. A rating is kept per turn (the chat and the first
// assistant message of the turn) and shows at once; the saves of one turn run one after another,
// and only a failure of the latest puts back the last rating the server confirmed.
import { apiRoute, requestApiAnswer } from '../../../platform/api';

export type MessageRating = 'up' | 'down';

export class ChatMessageFeedbackError extends Error {
  override readonly name = 'ChatMessageFeedbackError';
  constructor(readonly status: number) {
    super('Could not save message feedback');
  }
}

export interface MessageFeedback {
  chatId: string;
  messageId: string;
  rating: MessageRating;
  comment?: string;
}

export async function saveMessageFeedback({ chatId, messageId, rating, comment }: MessageFeedback): Promise<unknown> {
  const body = comment !== undefined && comment !== '' ? { rating, comment } : { rating };
  // A failure of any kind is the one feedback error with its status (0 without an answer).
  const answer = await requestApiAnswer(apiRoute('chats', chatId, 'messages', messageId, 'feedback'), {
    method: 'PUT',
    json: body,
    readError: (failed) => new ChatMessageFeedbackError(failed?.status ?? 0),
  });
  return answer.json().catch(() => null);
}

/** The key of a turn's rating. */
export function ratingKey(chatId: string, firstAssistantId: string): string {
  return JSON.stringify([chatId, firstAssistantId]);
}

interface RatingEntry {
  /** The rating the server holds, as far as this page knows. */
  confirmed: MessageRating | null;
  /** What the turn shows. */
  shown: MessageRating | null;
  latest: number;
  chain: Promise<void>;
}

export interface RatingStore {
  /** The turn's rating when this page rated it, else undefined (the stored rating then shows). */
  ratingOf: (key: string) => MessageRating | null | undefined;
  /** Shows the rating at once and saves it after the turn's earlier saves. */
  rate: (chatId: string, firstAssistantId: string, rating: MessageRating, stored: MessageRating | null) => Promise<void>;
  subscribe: (listener: () => void) => () => void;
}

export function createRatingStore(save: (feedback: MessageFeedback) => Promise<unknown>, onFailure: () => void): RatingStore {
  const entries = new Map<string, RatingEntry>();
  const listeners = new Set<() => void>();
  const notify = () => {
    for (const listener of listeners) listener();
  };
  let submissions = 0;

  const rate: RatingStore['rate'] = (chatId, firstAssistantId, rating, stored) => {
    const key = ratingKey(chatId, firstAssistantId);
    const entry = entries.get(key) ?? { confirmed: stored, shown: stored, latest: 0, chain: Promise.resolve() };
    entries.set(key, entry);
    const submission = ++submissions;
    entry.latest = submission;
    entry.shown = rating;
    notify();
    entry.chain = entry.chain.then(async () => {
      try {
        await save({ chatId, messageId: firstAssistantId, rating });
        entry.confirmed = rating;
      } catch {
        if (entry.latest !== submission) return;
        entry.shown = entry.confirmed;
        notify();
        onFailure();
      }
    });
    return entry.chain;
  };

  return {
    ratingOf: (key) => entries.get(key)?.shown,
    rate,
    subscribe: (listener) => {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
  };
}
