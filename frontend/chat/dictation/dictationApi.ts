// The workspace server's side of dictation that the page needs from its start: whether dictation
// is offered (the sessions themselves are in dictationServerSessions.ts, loaded on demand).
import { useEffect, useState } from 'react';
import { apiRoute, readJsonBody, requestApiAnswer } from '../../platform/api';
import { fieldsOf } from '../../platform/records';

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

let configLoad: Promise<DictationConfig> | null = null;
let loadedConfig: DictationConfig | null = null;

/** The dictation configuration, asked once per page; any failure gives the default. */
export function loadDictationConfig(): Promise<DictationConfig> {
  configLoad ??= (async () => {
    try {
      const answer = await requestApiAnswer(apiRoute('dictation', 'config'));
      const body = await readJsonBody(answer);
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
