// The page loads a language's texts before it shows that language; tests that ask for texts in a
// given language without switching to it load every language first.
import { loadUiLanguage } from '../platform/i18n';
import { SUPPORTED_LANGUAGES } from '../platform/i18n/languages';

export async function loadEveryUiLanguage(): Promise<void> {
  await Promise.all(SUPPORTED_LANGUAGES.map(loadUiLanguage));
}
