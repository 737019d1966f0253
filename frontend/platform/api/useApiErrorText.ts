// The text of an error in the interface language, from the `errors` namespace.
import { useCallback } from 'react';
import { ACCESS_LEVEL_LABELS, isAccessLevel, permissionLabel } from '../access/accessVocabulary';
import { fixedTexts } from '../i18n/i18n';
import type { UiLanguage } from '../i18n/languages';
import { isErrorCode, type ErrorCode } from '../i18n/texts';
import { useUiLanguage } from '../i18n/useTexts';
import { API_ERROR_PARAM_KEYS, type ApiErrorInfo } from './apiErrors';

/**
 * A ready text as it is, or the `errors` text of an `ApiErrorInfo` in the language (the current
 * one when null) with its parameters filled in: the permission by its label, the required level
 * by its English label. A code the table lacks shows the text of UNKNOWN.
 */
export function apiErrorText(error: string | ApiErrorInfo, language: UiLanguage | null = null): string {
  if (typeof error === 'string') return error;
  const values: Record<string, string | number> = {};
  const params: Readonly<Record<string, unknown>> = error.params ?? {};
  for (const key of API_ERROR_PARAM_KEYS) {
    const value = params[key];
    if (typeof value === 'string' || typeof value === 'number') values[key] = value;
  }
  if (typeof values.permission === 'string') {
    const members = fixedTexts('members', language);
    values.permission = permissionLabel((key) => members(key), values.permission);
  }
  if (typeof values.requiredLevel === 'string' && isAccessLevel(values.requiredLevel)) {
    values.requiredLevel = ACCESS_LEVEL_LABELS[values.requiredLevel];
  }
  const key: ErrorCode = isErrorCode(error.code) ? error.code : 'UNKNOWN';
  return fixedTexts('errors', language)(key, { replace: values });
}

/** For views: a function from a kept failure (a ready text or an `ApiErrorInfo`) to its text. */
export function useApiErrorText(): (error: string | ApiErrorInfo) => string {
  const language = useUiLanguage();
  return useCallback((error: string | ApiErrorInfo) => apiErrorText(error, language), [language]);
}
