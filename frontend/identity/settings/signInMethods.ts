// The account's sign-in methods on the workspace server ("auth-methods"): the record of how the
// user can sign in, the resource the security page shows, and the calls that confirm the user's
// identity and change a method. Every change carries a proof that the identity check handed out.
import { ApiRequestError, UNKNOWN_API_ERROR, apiRoute, readJsonBody, requestApiAnswer, requestApiJson } from '../../platform/api';
import { defineResource, useResource, type ResourceView } from '../../platform/cache';
import { fieldsOf, isFilledText, isOneOf, isRecordFields, isText, requireRecord } from '../../platform/records';

/** How the user can sign in, as GET auth-methods answers it. */
export interface SignInMethods {
  /** A Google account is connected. */
  google: boolean;
  /** The server offers Google sign-in. */
  googleAvailable: boolean;
  /** The account has a password. */
  password: boolean;
  emailVerified: boolean;
  /** How this session signed in: "google", "credential" (password), or anything else. */
  currentSessionProvider: string;
}

export const SIGN_IN_METHOD_ACTIONS = ['password', 'connect-google', 'disconnect-google'] as const;
/** A change of the sign-in methods, as the server names it. */
export type SignInMethodAction = (typeof SIGN_IN_METHOD_ACTIONS)[number];

export function isSignInMethodAction(value: unknown): value is SignInMethodAction {
  return isOneOf(value, SIGN_IN_METHOD_ACTIONS);
}

/** The proof that stands for one the server keeps itself, after a visit to Google. */
export const SERVER_KEPT_PROOF = 'cookie';

/** The record of an answer that is a JSON object; a field that is not a boolean reads as false. */
export function readSignInMethods(value: unknown): SignInMethods | null {
  if (!isRecordFields(value)) return null;
  const { google, googleAvailable, password, emailVerified, currentSessionProvider } = fieldsOf(value);
  return {
    google: google === true,
    googleAvailable: googleAvailable === true,
    password: password === true,
    emailVerified: emailVerified === true,
    currentSessionProvider: isText(currentSessionProvider) ? currentSessionProvider : '',
  };
}

export function fetchSignInMethods(signal?: AbortSignal): Promise<SignInMethods> {
  return requestApiJson(apiRoute('auth-methods'), { signal, cache: 'no-store', parse: requireRecord(readSignInMethods) });
}

/** The sign-in methods of one user; a view shows only what was loaded for the user it names. */
export const SIGN_IN_METHODS_RESOURCE = defineResource<{ userId: string }, SignInMethods>({
  key: ({ userId }) => `auth-methods:${userId}`,
  load: (_arguments, signal) => fetchSignInMethods(signal),
  revalidate: true,
});

/** The signed-in user's methods; nothing loads while the user is not known. */
export function useSignInMethods(userId: string | null): ResourceView<SignInMethods> {
  return useResource(SIGN_IN_METHODS_RESOURCE, userId === null ? null : { userId });
}

/** A change the server refused; `serverMessage` is the answer's own `message` when it gave one. */
export class SignInMethodRequestError extends Error {
  override readonly name = 'SignInMethodRequestError';

  constructor(
    readonly status: number,
    readonly serverMessage: string | null,
  ) {
    super(serverMessage ?? `the sign-in methods call answered ${String(status)}`);
  }
}

/** The answer's fields; an answer that is not a JSON object has none. */
async function answerFields(answer: Response): Promise<Readonly<Record<string, unknown>>> {
  return fieldsOf(await readJsonBody(answer).catch(() => null));
}

/**
 * Sends a request of the sign-in methods and answers the answer's fields. A request without an
 * answer raises `ApiRequestError`, a refusal `SignInMethodRequestError` (with the server's
 * `message` when `showsServerMessage`).
 */
async function sendAuthMethodRequest(
  path: readonly [string, ...string[]],
  body: Record<string, unknown> | undefined,
  showsServerMessage: boolean,
): Promise<Readonly<Record<string, unknown>>> {
  const answer = await requestApiAnswer(apiRoute('auth-methods', ...path), {
    ...(body === undefined ? {} : { method: 'POST', json: body }),
    cache: 'no-store',
    readError: async (refusal) => {
      if (refusal === null) return new ApiRequestError(UNKNOWN_API_ERROR);
      const { message } = showsServerMessage ? await answerFields(refusal) : {};
      return new SignInMethodRequestError(refusal.status, isText(message) && message.trim() !== '' ? message : null);
    },
  });
  return answerFields(answer);
}

/**
 * Sends a POST of the sign-in methods with its JSON body and answers the answer's fields (an
 * answer that is not a JSON object counts as an empty one). A refusal raises
 * `SignInMethodRequestError` with the server's `message`.
 */
export async function postAuthMethod(path: readonly [string, ...string[]], body: Record<string, unknown>): Promise<Readonly<Record<string, unknown>>> {
  return sendAuthMethodRequest(path, body, true);
}

/** Checks the current password for the action; answers the proof, or null when the answer has none. */
export async function confirmWithPassword(action: SignInMethodAction, password: string): Promise<string | null> {
  const { proof } = await postAuthMethod(['confirm-password'], { action, password });
  return isFilledText(proof) ? proof : null;
}

/** Asks where Google takes the user for the action; answers the address as given, or null without one. */
export async function startGoogleVisit(action: SignInMethodAction, mode: 'confirm' | 'connect', proof: string | null): Promise<string | null> {
  const { url } = await postAuthMethod(['google', 'start'], { action, mode, proof });
  return isFilledText(url) ? url : null;
}

/** Makes the change the proof allows: the new password, or Google connected or disconnected. */
export async function changeSignInMethod(action: SignInMethodAction, proof: string, newPassword: string): Promise<void> {
  await postAuthMethod([action], action === 'password' ? { proof, password: newPassword } : { proof });
}

/**
 * The development mailbox's address as the server gives it, or null where the server offers none:
 * it answers 404 there, or an answer without an address. Any other refusal raises
 * `SignInMethodRequestError`.
 */
export async function fetchVerificationMailbox(): Promise<string | null> {
  try {
    const { url } = await sendAuthMethodRequest(['verification-mailbox'], undefined, false);
    return isText(url) ? url : null;
  } catch (error) {
    if (error instanceof SignInMethodRequestError && error.status === 404) return null;
    throw error;
  }
}
