// The dictation sessions on the workspace server: created, completed with the transcript, or
// cancelled. They load with the session's code, when the member first dictates.
import { apiRoute, readJsonBody, requestApi, requestApiAnswer } from '../../platform/api';
import { fieldsOf, isText } from '../../platform/records';
import { DEFAULT_DICTATION_CONFIG, DictationRequestError, type DictationSessionGrant } from './dictationApi';

const statusError = (label: string) => (answer: Response | null) =>
  new DictationRequestError(answer === null ? `${label} (no answer)` : `${label} (${String(answer.status)})`);

export async function createDictationServerSession(): Promise<DictationSessionGrant> {
  let url = apiRoute('dictation', 'sessions');
  const locale = typeof navigator === 'undefined' ? '' : navigator.language;
  if (locale) url += `?uiLocale=${encodeURIComponent(locale)}`;
  const answer = await requestApiAnswer(url, { method: 'POST', readError: statusError('Could not start a dictation session') });
  let body: unknown;
  try {
    body = await readJsonBody(answer);
  } catch {
    throw new DictationRequestError('Dictation session response was not JSON');
  }
  if (body === null) throw new DictationRequestError('Dictation session response was empty');
  const { sessionId, url: address, maxDurationMs } = fieldsOf(body);
  if (!isText(sessionId) || !isText(address)) throw new DictationRequestError('Dictation session response was malformed');
  return { sessionId, url: address, maxDurationMs: typeof maxDurationMs === 'number' && maxDurationMs > 0 ? maxDurationMs : DEFAULT_DICTATION_CONFIG.maxDurationMs };
}

/** Hands the transcript to the server and answers the text to insert (the transcript itself for an empty answer). */
export async function completeDictationServerSession(sessionId: string, completion: { transcript: string; audioMs: number; languageCode?: string }): Promise<string> {
  const answer = await requestApiAnswer(apiRoute('dictation', 'sessions', sessionId, 'complete'), {
    method: 'POST',
    json: completion,
    readError: statusError('Could not complete the dictation session'),
  });
  let body: unknown;
  try {
    body = await readJsonBody(answer);
  } catch {
    throw new DictationRequestError('Dictation completion response was not JSON');
  }
  if (body === null) return completion.transcript;
  const { text } = fieldsOf(body);
  return isText(text) ? text : completion.transcript;
}

/** Cancels the server's session; the request outlives the page, and its failure is ignored. */
export function cancelDictationServerSession(sessionId: string, audioMs: number): void {
  void requestApi(apiRoute('dictation', 'sessions', sessionId, 'cancel'), { method: 'POST', json: { audioMs }, keepalive: true }).catch(() => undefined);
}
