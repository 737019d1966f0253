// The account's interface language, chosen on the General settings page: saved to the account
// first, and only then shown.
import { UiLanguageLoadError, isSupportedLanguage, setUiLanguage, type UiLanguage } from '../../platform/i18n';
import { authClient, type QuarlentAuthClient } from '../auth/authClient';

/** The account did not take the language (the server refused it, or no answer came). */
export class InterfaceLanguageNotSaved extends Error {
  readonly language: UiLanguage;

  constructor(language: UiLanguage, cause?: unknown) {
    super(`The account's language could not be set to "${language}"`, { cause });
    this.name = 'InterfaceLanguageNotSaved';
    this.language = language;
  }
}

/** True when choosing the value asks for a change: a supported language other than the current one. */
export function isLanguageChange(value: string, current: UiLanguage): value is UiLanguage {
  return isSupportedLanguage(value) && value !== current;
}

/**
 * Saves the language to the account, then switches the interface to it. Rejects with
 * `InterfaceLanguageNotSaved` when the account did not take it; the interface then stays as it was.
 */
export async function saveInterfaceLanguage(language: UiLanguage, client: QuarlentAuthClient = authClient): Promise<void> {
  const { error: refusal } = await client.updateUser({ locale: language }).catch((failure: unknown) => {
    throw new InterfaceLanguageNotSaved(language, failure);
  });
  if (refusal) throw new InterfaceLanguageNotSaved(language, refusal);
  try {
    await setUiLanguage(language);
  } catch (error) {
    // The account holds the language now. When its texts cannot be loaded the interface keeps its
    // language, and the language sync, which follows the account's saved language, tries again and
    // tells the user.
    if (!(error instanceof UiLanguageLoadError)) throw error;
  }
}
