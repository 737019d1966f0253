import type { UiLanguage } from './languages';

/** The locale every formatter uses for each interface language. */
export const LANGUAGE_LOCALES: Readonly<Record<UiLanguage, string>> = {
  en: 'en-US',
  es: 'es',
  pt: 'pt-BR',
  it: 'it-IT',
};

/** The locales of `formatTimestamp`, so that English timestamps are day-first too. */
export const TIMESTAMP_LOCALES: Readonly<Record<UiLanguage, string>> = {
  en: 'en-GB',
  es: 'es',
  pt: 'pt-BR',
  it: 'it-IT',
};
