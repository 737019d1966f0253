// The workspace server's side of dictation: whether it is offered, and the record of each
// dictation session (created, completed with the transcript, or cancelled).
import { useEffect, useState } from 'react';
import { apiRoute, fieldsOf, isText, requestApi, requestApiAnswer } from '../../platform';

export interface DictationConfig {
  enabled: boolean;
  maxDurationMs: number;
  languageOptions: unknown[];
}

export interface DictationSessionGrant {
  sessionId: string;
  url: string;
  maxDurationMs: number;
}

export const DEFAULT_DICTATION_CONFIG: DictationConfig = Object.freeze({ enabled: false, maxDurationMs: 120_000, languageOptions: [] });

export class DictationRequestError extends Error {
  override readonly name = 'DictationRequestError';
}

function readConfig(value: unknown): DictationConfig {
  const { enabled, maxDurationMs, languageOptions } = fieldsOf(value);
  return {
    enabled: enabled === true,
    maxDurationMs: typeof maxDurationMs === 'number' ? maxDurationMs : DEFAULT_DICTATION_CONFIG.maxDurationMs,
    languageOptions: Array.isArray(languageOptions) ? languageOptions : [],
  };
}

async function jsonOrNull(answer: Response): Promise<unknown> {
  const text = await answer.text();
  if (text.trim() === '') return null;
  return JSON.parse(text) as unknown;
}

let configLoad: Promise<DictationConfig> | null = null;
let loadedConfig: DictationConfig | null = null;

/** The dictation configuration, asked once per page; any failure gives the default. */
export function loadDictationConfig(): Promise<DictationConfig> {
  configLoad ??= (async () => {
    try {
      const answer = await requestApiAnswer(apiRoute('dictation', 'config'));
      const body = await jsonOrNull(answer);
      return body === null ? DEFAULT_DICTATION_CONFIG : readConfig(body);
    } catch {
      return DEFAULT_DICTATION_CONFIG;
    }
  })().then((config) => (loadedConfig = config));
  return configLoad;
}

/** Forgets the page's configuration (tests). */
export function resetDictationConfigForTests(): void {
  configLoad = null;
  loadedConfig = null;
}

/** False until the configuration has loaded, then whether dictation is offered. */
export function useDictationEnabled(): boolean {
  const [enabled, setEnabled] = useState(() => loadedConfig?.enabled ?? false);
  useEffect(() => {
    let live = true;
    void loadDictationConfig().then((config) => {
      if (live) setEnabled(config.enabled);
    });
    return () => {
      live = false;
    };
  }, []);
  return enabled;
}

const statusError = (label: string) => (answer: Response | null) =>
  new DictationRequestError(answer === null ? `${label} (no answer)` : `${label} (${String(answer.status)})`);

export async function createDictationServerSession(): Promise<DictationSessionGrant> {
  let url = apiRoute('dictation', 'sessions');
  const locale = typeof navigator === 'undefined' ? '' : navigator.language;
  if (locale) url += `?uiLocale=${encodeURIComponent(locale)}`;
  const answer = await requestApiAnswer(url, { method: 'POST', readError: statusError('Could not start a dictation session') });
  let body: unknown;
  try {
    body = await jsonOrNull(answer);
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
    body = await jsonOrNull(answer);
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
