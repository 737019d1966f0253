// The dictation settings of this browser: the chosen microphone and hold-to-record. They live in
// local storage, with a map of the page standing in when storage is missing or fails; every write
// tells the listeners, through which the hooks follow the stored values.
import { useSyncExternalStore } from 'react';
import { getLocalStorage } from '../../platform/storage';

export const DICTATION_MICROPHONE_KEY = 'qlc.dictation.microphoneId';
export const DICTATION_HOLD_TO_RECORD_KEY = 'qlc.dictation.holdToRecord';

const memory = new Map<string, string>();
const listeners = new Set<() => void>();

function readSetting(key: string): string | null {
  try {
    const stored = getLocalStorage()?.getItem(key);
    if (stored !== null && stored !== undefined) return stored;
  } catch {
    // Storage that fails reads as absent; the page's map answers.
  }
  return memory.get(key) ?? null;
}

function writeSetting(key: string, value: string | null): void {
  if (value === null) memory.delete(key);
  else memory.set(key, value);
  try {
    const storage = getLocalStorage();
    if (value === null) storage?.removeItem(key);
    else storage?.setItem(key, value);
  } catch {
    // The page's map keeps the value.
  }
  for (const listener of [...listeners]) listener();
}

export function subscribeDictationSettings(listener: () => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

export function getDictationMicrophoneId(): string | null {
  return readSetting(DICTATION_MICROPHONE_KEY);
}

/** Stores the chosen microphone; null goes back to the system default. */
export function setDictationMicrophoneId(deviceId: string | null): void {
  writeSetting(DICTATION_MICROPHONE_KEY, deviceId);
}

export function getDictationHoldToRecord(): boolean {
  return readSetting(DICTATION_HOLD_TO_RECORD_KEY) === 'true';
}

export function setDictationHoldToRecord(enabled: boolean): void {
  writeSetting(DICTATION_HOLD_TO_RECORD_KEY, enabled ? 'true' : 'false');
}

export function useDictationMicrophoneId(): string | null {
  return useSyncExternalStore(subscribeDictationSettings, getDictationMicrophoneId, () => null);
}

export function useDictationHoldToRecord(): boolean {
  return useSyncExternalStore(subscribeDictationSettings, getDictationHoldToRecord, () => false);
}
