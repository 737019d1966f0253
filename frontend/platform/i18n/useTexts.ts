import type { TFunction, i18n as I18nInstance } from 'i18next';
import { useTranslation } from 'react-i18next';
import { i18n } from './i18n';
import { toSupportedLanguage, type UiLanguage } from './languages';
import { DEFAULT_TEXT_NAMESPACE, type I18N_NAMESPACES, type TextNamespace } from './texts';

/** The namespace's keys as they stand, and every namespace's keys behind "<namespace>:". */
type NamespaceFirst<Namespace extends TextNamespace> = [Namespace, ...(typeof I18N_NAMESPACES)[number][]];

export interface Texts<Namespace extends TextNamespace = typeof DEFAULT_TEXT_NAMESPACE> {
  /** Texts of the namespace in the current language; "other:key" reaches another namespace. */
  t: TFunction<NamespaceFirst<Namespace>>;
  i18n: I18nInstance;
}

/**
 * The texts of one namespace for a component, which renders again whenever the interface language
 * changes. Texts are compiled in, so they are always ready.
 */
export function useTexts<Namespace extends TextNamespace = typeof DEFAULT_TEXT_NAMESPACE>(
  namespace: Namespace = DEFAULT_TEXT_NAMESPACE as Namespace,
): Texts<Namespace> {
  const { t } = useTranslation(namespace, { i18n });
  return { t: t as unknown as TFunction<NamespaceFirst<Namespace>>, i18n };
}

/** The current interface language for a component, re-evaluated when it changes. */
export function useUiLanguage(): UiLanguage {
  const { i18n: instance } = useTranslation(DEFAULT_TEXT_NAMESPACE, { i18n });
  return toSupportedLanguage(instance.language);
}
