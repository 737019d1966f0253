// Texts in four languages (English compiled in, the others loaded on demand), the language choice
// and language-bound formatting.
export {
  UiLanguageLoadError,
  applyDocumentLanguage,
  currentUiLanguage,
  fixedTexts,
  i18n,
  isUiLanguageLoaded,
  loadUiLanguage,
  setUiLanguage,
  startInBrowserLanguage,
} from './i18n';
export {
  DEFAULT_LANGUAGE,
  LANGUAGE_NAMES,
  SUPPORTED_LANGUAGES,
  isSupportedLanguage,
  localeToPersist,
  pickBrowserLanguage,
  resolveUiLanguage,
  toSupportedLanguage,
  type LanguageUser,
  type UiLanguage,
} from './languages';
export { LANGUAGE_LOCALES, TIMESTAMP_LOCALES } from './locales';
export {
  CURRENCY_MINOR_UNITS,
  FALLBACK_TIME_ZONE,
  browserTimeZone,
  formatCompactNumber,
  formatDate,
  formatDateTimeWithZone,
  formatFullDateTime,
  formatLongDate,
  formatMediumDate,
  formatMoney,
  formatMonthDay,
  formatMonthDayTime,
  formatMonthYear,
  formatNumber,
  formatShortDateTime,
  formatShortMonthDayTime,
  formatTime,
  formatTimestamp,
  type DateInput,
  type TimeZoneOptions,
} from './formatters';
export {
  DEFAULT_TEXT_NAMESPACE,
  I18N_NAMESPACES,
  isErrorCode,
  type ErrorCode,
  type TextKey,
  type TextNamespace,
} from './texts';
export type { TextTree, Translation } from './texts/translation';
export { useTexts, useUiLanguage, type Texts } from './useTexts';
export { formattersFor, useFormatters, type Formatters } from './useFormatters';
export {
  SIGNED_OUT_LANGUAGE_SOURCE,
  UiLanguageSync,
  type LocaleSaveOutcome,
  type UiLanguageSessionSource,
  type UiLanguageSessionState,
  type UiLanguageSyncProps,
} from './UiLanguageSync';
