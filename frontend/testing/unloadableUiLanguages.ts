// Interface languages whose texts fail to load, as when an update replaced the page's files. A test
// file mocks the text tables with `withUnloadableLanguages`, importing this module inside the mock's
// factory (it imports nothing of the platform, so the factory may run before the platform loads),
// and names the failing languages in `UNLOADABLE_UI_LANGUAGES`:
//
//   vi.mock('../platform/i18n/texts', async (importOriginal) =>
//     (await import('../testing/unloadableUiLanguages')).withUnloadableLanguages(await importOriginal()));
import type { loadTextTables } from '../platform/i18n/texts';

export const UNLOADABLE_UI_LANGUAGES = new Set<string>();

export function withUnloadableLanguages<Module extends { loadTextTables: typeof loadTextTables }>(original: Module): Module {
  return {
    ...original,
    loadTextTables: (language) =>
      UNLOADABLE_UI_LANGUAGES.has(language) ? Promise.reject(new TypeError('Failed to fetch dynamically imported module')) : original.loadTextTables(language),
  };
}
