// The one text instance of the page. It is created and initialised synchronously in English when
// this module is first evaluated, with the English namespaces every page needs; each other English
// namespace is added when the code that names it is evaluated (tools/uiTextsPlugin.ts), so texts
// are ready before any view renders. Another language's
// texts load when the interface first switches to it, and the switch shows only once they are in.
import i18next, { type TFunction } from 'i18next';
import { initReactI18next } from 'react-i18next';
import { compiledTextFormat, type CompiledTextTree } from './compiledTexts';
import { LANGUAGE_LOCALES } from './locales';
import { DEFAULT_LANGUAGE, SUPPORTED_LANGUAGES, pickBrowserLanguage, toSupportedLanguage, type UiLanguage } from './languages';
import { DEFAULT_TEXT_NAMESPACE, ENGLISH_START_TEXTS, I18N_NAMESPACES, loadTextTables, type TextNamespace } from './texts';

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
      // The texts are compiled at build time; a message whose placeholder has no value shows as it stands.
      .use(compiledTextFormat((language) => LANGUAGE_LOCALES[toSupportedLanguage(language)]))
      .use(initReactI18next)
      .init({
        resources: { [DEFAULT_LANGUAGE]: { ...ENGLISH_START_TEXTS } },
        // The other languages are added by `loadUiLanguage`.
        partialBundledLanguages: true,
        ns: [...I18N_NAMESPACES],
        defaultNS: DEFAULT_TEXT_NAMESPACE,
        lng: DEFAULT_LANGUAGE,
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

/** The texts of a language could not be loaded; the interface stays in its current language. */
export class UiLanguageLoadError extends Error {
  readonly language: UiLanguage;

  constructor(language: UiLanguage, cause: unknown) {
    super(`The interface texts of "${language}" could not be loaded`, { cause });
    this.name = 'UiLanguageLoadError';
    this.language = language;
  }
}

type AddResourceBundleWithOptions = (
  language: string,
  namespace: string,
  texts: CompiledTextTree,
  deep: boolean,
  overwrite: boolean,
  options: { skipCopy: boolean },
) => unknown;

/**
 * Adds compiled texts to a namespace of the instance, over the texts it holds. The library would
 * copy them through JSON by default, which drops every compiled message; its typings omit the
 * option that keeps them.
 */
export function addCompiledTexts(language: string, namespace: string, texts: CompiledTextTree): void {
  const addResourceBundle = i18n.addResourceBundle.bind(i18n) as unknown as AddResourceBundleWithOptions;
  addResourceBundle(language, namespace, texts, true, true, { skipCopy: true });
}

const loads = new Map<UiLanguage, Promise<void>>();

/** Whether the language's texts are in the instance (English always is). */
export function isUiLanguageLoaded(language: UiLanguage): boolean {
  return i18n.hasResourceBundle(language, DEFAULT_TEXT_NAMESPACE);
}

/**
 * Adds the language's texts to the instance unless they are in already; concurrent callers share
 * one load, and a failed load (rejected with `UiLanguageLoadError`) may be tried again.
 */
export function loadUiLanguage(language: UiLanguage): Promise<void> {
  if (isUiLanguageLoaded(language)) return Promise.resolve();
  let load = loads.get(language);
  if (!load) {
    load = loadTextTables(language)
      .then(
        (tables) => {
          for (const namespace of I18N_NAMESPACES) addCompiledTexts(language, namespace, tables[namespace]);
        },
        (cause: unknown) => {
          throw new UiLanguageLoadError(language, cause);
        },
      )
      .finally(() => loads.delete(language));
    loads.set(language, load);
  }
  return load;
}

// Each call takes a number; only the latest call's language is ever shown.
let latestSwitch = 0;

/**
 * Switches the interface to the language once its texts are loaded; completes when the switch is
 * done. Does nothing when the language is already the current one. Of two quick calls, the later
 * one's language stays and the earlier one's is never shown. When the texts cannot be loaded, the
 * interface stays as it is and the call rejects with `UiLanguageLoadError`.
 */
export async function setUiLanguage(language: UiLanguage): Promise<void> {
  const ticket = ++latestSwitch;
  if (i18n.language === language) return;
  try {
    await loadUiLanguage(language);
  } catch (error) {
    if (ticket === latestSwitch) throw error;
    return;
  }
  if (ticket !== latestSwitch) return;
  await i18n.changeLanguage(language);
}

/** How long the start waits for the browser language's texts before it starts in English. */
export const START_LANGUAGE_WAIT_MS = 5000;

/**
 * Switches to the browser's language for the first paint; when its texts cannot be loaded the page
 * starts in English and the reason goes to the console.
 */
export async function startInBrowserLanguage(waitMs: number = START_LANGUAGE_WAIT_MS): Promise<void> {
  const switching = setUiLanguage(pickBrowserLanguage()).catch((error: unknown) => {
    console.error('Could not load the interface texts of the browser language:', error);
  });
  // A load that hangs does not keep the page from starting: it starts in English and switches
  // once the texts arrive.
  let timer: ReturnType<typeof setTimeout> | undefined;
  const waited = new Promise<void>((resolve) => {
    timer = setTimeout(resolve, waitMs);
  });
  await Promise.race([switching, waited]);
  clearTimeout(timer);
}

/**
 * A translate function bound to one namespace and to the given language, or to the current
 * language at each call when the language is null. For code outside components.
 */
export function fixedTexts<Namespace extends TextNamespace>(namespace: Namespace, language: UiLanguage | null = null): TFunction<Namespace> {
  return language === null ? i18n.getFixedT(null, namespace) : i18n.getFixedT(language, namespace);
}
