// The text tables: one object per language, each with the same namespaces. Every language has
// exactly the key paths of English (the type of each translation and a test keep them so), and
// every text is an ICU message. The page gets them compiled ("virtual:ui-texts/<language>", made by
// tools/uiTextsPlugin.ts). English, the default and the fallback of every missing text, starts with
// its `common` and `errors` namespaces; each other English namespace comes with the code that names
// it (see the plugin). Each other language is a module of its own, loaded whole when the interface
// first needs it. The source tables themselves are only read by the build, the types and the tests.
import type { ParseKeys } from 'i18next';
import { texts as commonTexts } from 'virtual:ui-texts/en/common';
import { texts as errorTexts } from 'virtual:ui-texts/en/errors';
import type { CompiledTextTree } from '../compiledTexts';
import type { UiLanguage } from '../languages';
import type { en } from './en';

export const I18N_NAMESPACES = [
  'common',
  'auth',
  'chat',
  'chatTools',
  'settings',
  'sessions',
  'members',
  'projects',
  'sidebar',
  'errors',
  'connections',
  'panels',
] as const satisfies readonly (keyof typeof en)[];
export type TextNamespace = (typeof I18N_NAMESPACES)[number];

export const DEFAULT_TEXT_NAMESPACE: TextNamespace = 'common';

/** One language's compiled texts: a tree per namespace. */
export type TextTables = Readonly<Record<TextNamespace, CompiledTextTree>>;

/** The English namespaces in the text instance from the start; the others come with the code that uses them. */
export const ENGLISH_START_TEXTS: Readonly<Partial<Record<TextNamespace, CompiledTextTree>>> = {
  common: commonTexts,
  errors: errorTexts,
};

const TEXT_TABLE_MODULES: Readonly<Record<UiLanguage, () => Promise<TextTables>>> = {
  en: () => import('virtual:ui-texts/en').then((module) => module.texts as TextTables),
  es: () => import('virtual:ui-texts/es').then((module) => module.texts as TextTables),
  pt: () => import('virtual:ui-texts/pt').then((module) => module.texts as TextTables),
  it: () => import('virtual:ui-texts/it').then((module) => module.texts as TextTables),
};

/** The language's tables; rejects when the module holding them cannot be loaded. */
export function loadTextTables(language: UiLanguage): Promise<TextTables> {
  return TEXT_TABLE_MODULES[language]();
}

/** A key of the namespace's texts, as translate functions of that namespace take it. */
export type TextKey<Namespace extends TextNamespace> = ParseKeys<Namespace>;

/** The error codes that have a text: the keys of the English `errors` namespace. */
export type ErrorCode = keyof typeof en.errors;

export function isErrorCode(code: string): code is ErrorCode {
  return Object.hasOwn(errorTexts, code);
}
