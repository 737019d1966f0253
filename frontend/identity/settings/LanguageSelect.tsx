// The account's interface language: the four languages, each under its own name. A choice is saved
// to the account before the interface switches; a refusal keeps the language in use and says so.
import { useId } from 'react';
import { LANGUAGE_NAMES, SUPPORTED_LANGUAGES, useTexts, useUiLanguage } from '../../platform/i18n';
import { Alert, Label, Select, SelectContent, SelectItem, SelectTrigger, SelectValue } from '../../platform/ui';
import { isLanguageChange, saveInterfaceLanguage } from './interfaceLanguage';
import { useSingleFlightWrite } from './useSingleFlightWrite';

export function LanguageSelect() {
  const { t } = useTexts('settings');
  const id = useId();
  const current = useUiLanguage();
  const save = useSingleFlightWrite(saveInterfaceLanguage);
  const choose = (value: string) => {
    if (isLanguageChange(value, current)) save.run(value);
  };
  return (
    <div data-slot="language-select" className="flex flex-col gap-1.5">
      <Label htmlFor={id}>{t('language.label')}</Label>
      <Select value={current} onValueChange={choose} disabled={save.busy}>
        <SelectTrigger id={id} className="w-full sm:w-64">
          <SelectValue />
        </SelectTrigger>
        <SelectContent>
          {SUPPORTED_LANGUAGES.map((language) => (
            <SelectItem key={language} value={language} lang={language}>
              {LANGUAGE_NAMES[language]}
            </SelectItem>
          ))}
        </SelectContent>
      </Select>
      {save.failure === null ? null : <Alert variant="destructive">{t('languageSaveFailed')}</Alert>}
    </div>
  );
}
