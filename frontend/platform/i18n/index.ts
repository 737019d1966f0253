// Texts in the four languages, their formatters and the language the interface shows.
export {
  currentUiLanguage,
  fixedTexts,
  i18n,
  isUiLanguageLoaded,
  loadUiLanguage,
  setUiLanguage,
  startInBrowserLanguage,
  UiLanguageLoadError,
} from './i18n';
export { formatDateTimeWithZone, formatLongDate, formatMonthDayTime, formatMonthYear } from './formatters';
export {
  isSupportedLanguage,
  LANGUAGE_NAMES,
  pickBrowserLanguage,
  SUPPORTED_LANGUAGES,
  toSupportedLanguage,
  type UiLanguage,
} from './languages';
export { I18N_NAMESPACES, isErrorCode, type TextKey } from './texts';
export { type Formatters, useFormatters } from './useFormatters';
export { type UiLanguageSessionSource, type UiLanguageSessionState, UiLanguageSync } from './UiLanguageSync';
export { type Texts, useTexts, useUiLanguage } from './useTexts';
