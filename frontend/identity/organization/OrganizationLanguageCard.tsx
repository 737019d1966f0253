// The organization's default language: a select for an administrator ("Not set" or one of the
// interface languages), the language's name for anyone else. A saved change reloads the
// organization and announces it, so members who never chose a language follow it.
import { useId } from 'react';
import { LANGUAGE_NAMES, useTexts } from '../../platform/i18n';
import { Alert, Label, Select, SelectContent, SelectItem, SelectTrigger, SelectValue, toast } from '../../platform/ui';
import { dispatchOrganizationChanged, refetchActiveOrganization } from '../auth/organizationChanged';
import { SettingsCard } from '../settings/SettingsCard';
import { useSingleFlightWrite } from '../settings/useSingleFlightWrite';
import {
  ORGANIZATION_LANGUAGE_NONE,
  ORGANIZATION_LANGUAGE_VALUES,
  isOrganizationLanguageChange,
  organizationLanguageValue,
  saveOrganizationLanguage,
  type OrganizationLanguageValue,
} from './organizationAdministration';

export interface OrganizationLanguageCardProps {
  organizationId: string;
  defaultLocale: string | null;
  isAdmin: boolean;
}

export function OrganizationLanguageCard({ organizationId, defaultLocale, isAdmin }: OrganizationLanguageCardProps) {
  const { t } = useTexts('settings');
  const id = useId();
  const current = organizationLanguageValue(defaultLocale);
  const save = useSingleFlightWrite(async (value: OrganizationLanguageValue) => {
    await saveOrganizationLanguage(organizationId, value);
    await refetchActiveOrganization();
    dispatchOrganizationChanged();
    toast.success(t('organizationLanguage.saved'));
  });
  const nameOf = (value: OrganizationLanguageValue) =>
    value === ORGANIZATION_LANGUAGE_NONE ? t('organizationLanguage.notSet') : LANGUAGE_NAMES[value];
  const choose = (value: string) => {
    if (isOrganizationLanguageChange(value, current)) save.run(value);
  };
  return (
    <SettingsCard title={t('organizationLanguage.title')} description={t('organizationLanguage.description')} contentClassName="flex flex-col gap-3">
      {isAdmin ? (
        <div className="flex flex-col gap-1.5">
          <Label htmlFor={id}>{t('organizationLanguage.label')}</Label>
          <Select value={current} onValueChange={choose} disabled={save.busy}>
            <SelectTrigger id={id} className="w-full sm:w-64">
              <SelectValue />
            </SelectTrigger>
            <SelectContent>
              {ORGANIZATION_LANGUAGE_VALUES.map((value) => (
                <SelectItem key={value} value={value} lang={value === ORGANIZATION_LANGUAGE_NONE ? undefined : value}>
                  {nameOf(value)}
                </SelectItem>
              ))}
            </SelectContent>
          </Select>
        </div>
      ) : (
        <div className="flex flex-col gap-1 text-sm">
          <p className="font-medium">{nameOf(current)}</p>
          <p className="text-muted-foreground">{t('organizationLanguage.readOnly')}</p>
        </div>
      )}
      {save.failure === null ? null : <Alert variant="destructive">{t('organizationLanguage.saveFailed')}</Alert>}
    </SettingsCard>
  );
}
