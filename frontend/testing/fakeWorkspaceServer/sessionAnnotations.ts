// The comment groups each chat's user messages carried, as the chat's annotations listing answers
// them, with a switch that fails the listing.
import { apiError, json, type FakeServer, type FakeServerArea } from './fakeServerKit';

export interface FakeChatAnnotation {
  messageId: string;
  createdAt: string;
  /** The stored group: {version: 1, items}. */
  annotations: { version: 1; items: unknown[] };
}

export class FakeSessionAnnotations implements FakeServerArea {
  /** Each chat's comment groups, oldest first. */
  readonly annotations = new Map<string, FakeChatAnnotation[]>();
  /** Chats whose listing answers 500. */
  readonly failingChats = new Set<string>();

  add(chatId: string, annotation: FakeChatAnnotation): FakeChatAnnotation {
    this.annotations.set(chatId, [...(this.annotations.get(chatId) ?? []), annotation]);
    return annotation;
  }

  install(server: FakeServer): void {
    server.route('GET', '/chats/:chatId/annotations', ({ session, params }) => {
      if (!session) return apiError(401, 'UNAUTHORIZED', 'Sign in first');
      const chatId = params.chatId ?? '';
      if (this.failingChats.has(chatId)) return apiError(500, 'INTERNAL', 'The annotations store failed');
      return json({ annotations: this.annotations.get(chatId) ?? [] });
    });
  }
}
