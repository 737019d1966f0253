// The interface languages and how one is chosen: from the browser at start, then from the signed-in
// account and its organization.

export const SUPPORTED_LANGUAGES = ['en', 'es', 'pt', 'it'] as const;
export type UiLanguage = (typeof SUPPORTED_LANGUAGES)[number];

export const DEFAULT_LANGUAGE: UiLanguage = 'en';

/** Each language's name in its own language, for the language selects. */
export const LANGUAGE_NAMES: Readonly<Record<UiLanguage, string>> = {
  en: 'English',
  es: 'Español',
  pt: 'Português',
  it: 'Italiano',
};

/** True only for one of the four codes exactly (lower case, no region). */
export function isSupportedLanguage(value: unknown): value is UiLanguage {
  return typeof value === 'string' && (SUPPORTED_LANGUAGES as readonly string[]).includes(value);
}

export function toSupportedLanguage(value: unknown): UiLanguage {
  return isSupportedLanguage(value) ? value : DEFAULT_LANGUAGE;
}

/** What the language choice reads of the signed-in user. */
export interface LanguageUser {
  /** The account's chosen language; null when never chosen. */
  locale: string | null;
}

interface BrowserLanguages {
  languages?: readonly unknown[];
  language?: unknown;
}

function browserNavigator(): BrowserLanguages | undefined {
  return typeof navigator === 'undefined' ? undefined : navigator;
}

/**
 * The supported language the browser prefers: the first entry of its preferred languages (or of its
 * single language when the list is missing or empty) whose primary subtag, case and region
 * ignored, is supported; "en" when none is.
 */
export function pickBrowserLanguage(browser: BrowserLanguages | undefined = browserNavigator()): UiLanguage {
  if (!browser) return DEFAULT_LANGUAGE;
  const preferred = Array.isArray(browser.languages) && browser.languages.length > 0 ? browser.languages : [browser.language];
  for (const entry of preferred) {
    if (typeof entry !== 'string') continue;
    const primary = entry.trim().toLowerCase().split(/[-_]/, 1)[0];
    if (isSupportedLanguage(primary)) return primary;
  }
  return DEFAULT_LANGUAGE;
}

/** The user's language when supported, else the organization's default when supported, else the browser's. */
export function resolveUiLanguage(
  user: LanguageUser | null,
  browserLanguage: UiLanguage,
  organizationDefault: string | null | undefined,
): UiLanguage {
  if (user && isSupportedLanguage(user.locale)) return user.locale;
  if (isSupportedLanguage(organizationDefault)) return organizationDefault;
  return browserLanguage;
}

/**
 * The language to save for a signed-in user who never chose one (locale exactly null): the
 * organization's default when supported, else the browser's. Null for anyone else, including a
 * stored locale that is not supported, which is never overwritten.
 */
export function localeToPersist(
  user: LanguageUser | null,
  browserLanguage: UiLanguage,
  organizationDefault: string | null | undefined,
): UiLanguage | null {
  if (!user || user.locale !== null) return null;
  return isSupportedLanguage(organizationDefault) ? organizationDefault : browserLanguage;
}
