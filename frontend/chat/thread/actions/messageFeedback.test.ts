import { afterEach, describe, expect, it, vi } from 'vitest';
import { ChatMessageFeedbackError, createRatingStore, ratingKey, saveMessageFeedback, type MessageFeedback } from './messageFeedback';

function deferred() {
  let resolve!: () => void;
  const promise = new Promise<void>((yes) => {
    resolve = yes;
  });
  return { promise, resolve };
}

describe('the rating store', () => {
  const key = ratingKey('chat-1', 'a1');

  it('shows a rating at once and saves the turns one after another', async () => {
    const saves: { feedback: MessageFeedback; done: ReturnType<typeof deferred> }[] = [];
    const store = createRatingStore((feedback) => {
      const done = deferred();
      saves.push({ feedback, done });
      return done.promise;
    }, vi.fn());
    const first = store.rate('chat-1', 'a1', 'up', null);
    const second = store.rate('chat-1', 'a1', 'down', null);
    expect(store.ratingOf(key)).toBe('down');
    await Promise.resolve();
    expect(saves).toHaveLength(1);
    saves[0]?.done.resolve();
    await first;
    await vi.waitFor(() => expect(saves).toHaveLength(2));
    expect(saves[1]?.feedback).toEqual({ chatId: 'chat-1', messageId: 'a1', rating: 'down' });
    saves[1]?.done.resolve();
    await second;
    expect(store.ratingOf(key)).toBe('down');
  });

  it('ignores an older failure and reverts only the latest to the confirmed rating, with the toast', async () => {
    const outcomes = [new Error('older'), null, new Error('latest')];
    const onFailure = vi.fn();
    const store = createRatingStore(() => {
      const outcome = outcomes.shift();
      return outcome ? Promise.reject(outcome) : Promise.resolve();
    }, onFailure);
    const older = store.rate('chat-1', 'a1', 'down', 'up');
    const newer = store.rate('chat-1', 'a1', 'up', 'up');
    await Promise.all([older, newer]);
    expect(onFailure).not.toHaveBeenCalled();
    expect(store.ratingOf(key)).toBe('up');

    await store.rate('chat-1', 'a1', 'down', 'up');
    expect(onFailure).toHaveBeenCalledTimes(1);
    expect(store.ratingOf(key)).toBe('up');
  });

  it('puts back the stored rating, or none, when the first save fails', async () => {
    const store = createRatingStore(() => Promise.reject(new Error('no')), vi.fn());
    await store.rate('chat-2', 'a9', 'up', null);
    expect(store.ratingOf(ratingKey('chat-2', 'a9'))).toBeNull();
  });
});

describe('saveMessageFeedback', () => {
  afterEach(() => {
    vi.unstubAllGlobals();
  });

  it('puts the rating and its comment as JSON', async () => {
    const send = vi.fn<(url: string, init: RequestInit) => Promise<Response>>(() => Promise.resolve(Response.json({ saved: true })));
    vi.stubGlobal('fetch', send);
    await expect(saveMessageFeedback({ chatId: 'c1', messageId: 'm1', rating: 'down', comment: 'Wrong total' })).resolves.toEqual({ saved: true });
    const [url, init] = send.mock.calls[0] ?? [];
    expect(url).toMatch(/chats\/c1\/messages\/m1\/feedback$/);
    expect(init?.method).toBe('PUT');
    expect(JSON.parse(init?.body as string)).toEqual({ rating: 'down', comment: 'Wrong total' });
  });

  it.each([
    { failure: 'an error answer', answer: () => Promise.resolve(new Response(null, { status: 409 })), status: 409 },
    { failure: 'no answer', answer: () => Promise.reject(new TypeError('Failed to fetch')), status: 0 },
  ])('fails with the feedback error for $failure', async ({ answer, status }) => {
    vi.stubGlobal('fetch', vi.fn(answer));
    const failure: unknown = await saveMessageFeedback({ chatId: 'c1', messageId: 'm1', rating: 'up' }).catch((error: unknown) => error);
    expect(failure).toBeInstanceOf(ChatMessageFeedbackError);
    expect(failure).toMatchObject({ status });
  });
});
