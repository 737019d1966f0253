// The one text instance of the page. It is created and initialised synchronously when this module
// is first evaluated, from the compiled-in tables, so texts are ready before any view renders and
// nothing is ever loaded later.
import i18next, { type TFunction } from 'i18next';
import ICU from 'i18next-icu';
import { initReactI18next } from 'react-i18next';
import { LANGUAGE_LOCALES } from './locales';
import { DEFAULT_LANGUAGE, SUPPORTED_LANGUAGES, pickBrowserLanguage, toSupportedLanguage, type UiLanguage } from './languages';
import { DEFAULT_TEXT_NAMESPACE, I18N_NAMESPACES, I18N_RESOURCES, type TextNamespace } from './texts';

export const i18n = i18next.createInstance();

/** Sets the `lang` attribute of the document's root element. */
export function applyDocumentLanguage(language: string): void {
  if (typeof document === 'undefined') return;
  document.documentElement.lang = language;
}

function initialise(): void {
  i18n.on('languageChanged', applyDocumentLanguage);
  if (!i18n.isInitialized) {
    void i18n
      .use(
        new ICU({
          // A message that cannot be parsed, or whose placeholder has no value, shows as it stands.
          parseErrorHandler: (_error, _key, text) => text,
          parseLngForICU: (language) => LANGUAGE_LOCALES[toSupportedLanguage(language)],
        }),
      )
      .use(initReactI18next)
      .init({
        resources: I18N_RESOURCES,
        ns: [...I18N_NAMESPACES],
        defaultNS: DEFAULT_TEXT_NAMESPACE,
        lng: pickBrowserLanguage(),
        fallbackLng: DEFAULT_LANGUAGE,
        supportedLngs: [...SUPPORTED_LANGUAGES],
        initAsync: false,
        // Values go in as they are; React escapes what it renders.
        interpolation: { escapeValue: false },
        returnNull: false,
        react: { useSuspense: false },
        // The library's own notice would be the only line it ever writes to the page's console.
        showSupportNotice: false,
      });
  }
  applyDocumentLanguage(i18n.language);
}

initialise();

/** The current interface language, for code outside components. */
export function currentUiLanguage(): UiLanguage {
  return toSupportedLanguage(i18n.language);
}

/**
 * Switches the interface to the language; completes when the switch is done. Does nothing when the
 * language is already the current one. Of two quick calls, the later one's language stays.
 */
export async function setUiLanguage(language: UiLanguage): Promise<void> {
  if (i18n.language === language) return;
  await i18n.changeLanguage(language);
}

/**
 * A translate function bound to one namespace and to the given language, or to the current
 * language at each call when the language is null. For code outside components.
 */
export function fixedTexts<Namespace extends TextNamespace>(namespace: Namespace, language: UiLanguage | null = null): TFunction<Namespace> {
  return language === null ? i18n.getFixedT(null, namespace) : i18n.getFixedT(language, namespace);
}
