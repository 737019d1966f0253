// The compiled-in text tables: one object per language, each with the same ten namespaces. Every
// language has exactly the key paths of English (the type of each translation and a test keep
// them so), and every text is an ICU message.
import type { ParseKeys } from 'i18next';
import type { UiLanguage } from '../languages';
import { en } from './en';
import { es } from './es';
import { it } from './it';
import { pt } from './pt';
import type { TextTree } from './translation';

export const I18N_NAMESPACES = [
  'common',
  'auth',
  'chat',
  'settings',
  'sessions',
  'members',
  'projects',
  'sidebar',
  'errors',
  'connections',
] as const satisfies readonly (keyof typeof en)[];
export type TextNamespace = (typeof I18N_NAMESPACES)[number];

export const DEFAULT_TEXT_NAMESPACE: TextNamespace = 'common';

export const I18N_RESOURCES: Readonly<Record<UiLanguage, Readonly<Record<TextNamespace, TextTree>>>> = { en, es, pt, it };

/** A key of the namespace's texts, as translate functions of that namespace take it. */
export type TextKey<Namespace extends TextNamespace> = ParseKeys<Namespace>;

/** The error codes that have a text: the keys of the English `errors` namespace. */
export type ErrorCode = keyof typeof en.errors;

export function isErrorCode(code: string): code is ErrorCode {
  return Object.hasOwn(en.errors, code);
}
