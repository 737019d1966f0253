// How the chat clients talk to the server: through the platform's `requestApiAnswer` (a URL from
// `apiRoute`, the credentials mode, a correlation id, JSON bodies), with every failure raised as one
// `ChatRequestError` whose message is the text to show: the server's own "message" where the
// operation shows it, else the operation's fixed text. A request function can stand in for the
// page's fetch.
import { readJsonBody, requestApiAnswer } from '../../platform/api';
import { fieldsOf, readList } from '../../platform/records';
import type { RequestFunction } from '../runs/followAgentRun';
import { readChat, type Chat } from './chatRecord';
import { withProvisionalTitles } from './provisionalChatTitles';

export class ChatRequestError extends Error {
  override readonly name = 'ChatRequestError';
  /** The answer's status; null when no answer came or the request was refused before sending. */
  readonly status: number | null;

  constructor(message: string, status: number | null = null) {
    super(message);
    this.status = status;
  }
}

export interface ChatRequestOptions {
  method?: string;
  /** Sent as JSON with "Content-Type: application/json" when present. */
  json?: unknown;
  headers?: HeadersInit;
  signal?: AbortSignal;
  cache?: RequestCache;
  /** In place of the page's fetch. */
  request?: RequestFunction;
  /** The text of every failure, unless the error body's "message" is shown instead. */
  failure: string;
  /** The text of a refusal, when it names the status. */
  refusal?: (status: number) => string;
  /** Whether a refusal shows the error body's "message" when it has one. */
  showsServerMessage: boolean;
}

/** The text field "message" of a JSON error body, when it has a non-blank one. */
export async function serverMessageOf(answer: Pick<Response, 'text'>): Promise<string | null> {
  try {
    const { message } = fieldsOf(await readJsonBody(answer));
    return typeof message === 'string' && message.trim() !== '' ? message : null;
  } catch {
    return null;
  }
}

/** Sends the request and answers an OK answer; any other outcome throws (an abort stays an abort). */
export function sendChatRequest(url: string, options: ChatRequestOptions): Promise<Response> {
  const { failure, refusal, showsServerMessage, request, ...sent } = options;
  return requestApiAnswer(url, {
    ...sent,
    ...(request ? { fetch: request } : {}),
    readError: async (answer) => {
      if (answer === null) return new ChatRequestError(failure);
      const message = showsServerMessage ? await serverMessageOf(answer) : null;
      return new ChatRequestError(message ?? refusal?.(answer.status) ?? failure, answer.status);
    },
  });
}

/** The JSON body of an OK answer (null when empty); undefined when it cannot be read. */
export async function readAnswer(answer: Response, signal?: AbortSignal): Promise<unknown> {
  try {
    return await readJsonBody(answer);
  } catch (error) {
    if (signal?.aborted) throw error;
    return undefined;
  }
}

export interface ChatListTexts {
  /** No answer came. */
  failure: string;
  refusal?: (status: number) => string;
  /** The answer is not a list. */
  invalid: string;
}

/** The body of a list's last answer and the chats read from it. */
export interface ChatListAnswer {
  body: string;
  chats: Chat[];
}

/** The text of an OK answer; undefined when it cannot be read (an abort stays an abort). */
async function readAnswerText(answer: Response, signal?: AbortSignal): Promise<string | undefined> {
  try {
    return await answer.text();
  } catch (error) {
    if (signal?.aborted) throw error;
    return undefined;
  }
}

function parseBody(body: string | undefined): unknown {
  if (body === undefined) return undefined;
  if (body.trim() === '') return null;
  try {
    return JSON.parse(body) as unknown;
  } catch {
    return undefined;
  }
}

/**
 * A list of chats (GET); entries that do not read as a chat are left out. With the last answer
 * kept, an answer whose body is the same gives back the same chats without reading them again, so
 * a reload that finds nothing new (thousands of sessions) costs one comparison of texts and changes
 * nothing on screen.
 */
export async function fetchChatList(
  url: string,
  texts: ChatListTexts,
  options: { signal?: AbortSignal; request?: RequestFunction; lastAnswer?: { current: ChatListAnswer | null } } = {},
): Promise<Chat[]> {
  const { lastAnswer, ...sent } = options;
  const answer = await sendChatRequest(url, { ...sent, ...texts, showsServerMessage: false });
  const body = await readAnswerText(answer, options.signal);
  const last = lastAnswer?.current ?? null;
  if (last !== null && body === last.body) return withProvisionalTitles(last.chats);
  const value = parseBody(body);
  if (!Array.isArray(value)) throw new ChatRequestError(texts.invalid, answer.status);
  const chats = readList(value, readChat);
  if (lastAnswer !== undefined && body !== undefined) lastAnswer.current = { body, chats };
  return withProvisionalTitles(chats);
}
