// The closed-beta application form: the organization, what the user wants to solve, and another
// way to reach them. It draws the values the gate's workflow keeps; the check runs on submit.
import type { SyntheticEvent } from 'react';
import { useTexts } from '../../platform/i18n';
import { Button, Input, Label, Select, SelectContent, SelectItem, SelectTrigger, SelectValue, Textarea } from '../../platform/ui';
import { CONTACT_VALUE_MAX_LENGTH, INTEREST_LENGTH, type ContactType } from './betaApplicationForm';
import type { ApplicationFormValues } from './betaAccessView';
import { BetaSection, OrganizationNameField } from './BetaSection';

const NO_CONTACT = 'none';

export interface BetaApplicationFormSectionProps {
  values: ApplicationFormValues;
  accountEmail: string;
  /** An application exists: the form changes it. */
  existing: boolean;
  editing: boolean;
  busy: boolean;
  onChange: (change: Partial<ApplicationFormValues>) => void;
  onSubmit: () => void;
  onCancel: () => void;
}

export function BetaApplicationFormSection({ values, accountEmail, existing, editing, busy, onChange, onSubmit, onCancel }: BetaApplicationFormSectionProps) {
  const { t } = useTexts('auth');
  const submit = (event: SyntheticEvent<HTMLFormElement>) => {
    event.preventDefault();
    onSubmit();
  };
  const contactLabel = values.contactType === 'phone' ? t('beta.phone') : t('beta.alternateEmail');

  return (
    <BetaSection slot="beta-application-form" badge={t('beta.label')} badgeVariant="default" title={t('beta.title')} body={t('beta.intro')}>
      <form className="flex flex-col gap-4" onSubmit={submit}>
        <OrganizationNameField
          id="beta-organization"
          label={t('beta.organization')}
          value={values.organizationName}
          onChange={(organizationName) => onChange({ organizationName })}
        />
        <div className="flex flex-col gap-1.5">
          <Label htmlFor="beta-interest">{t('beta.interest')}</Label>
          <Textarea
            id="beta-interest"
            required
            minLength={INTEREST_LENGTH.min}
            maxLength={INTEREST_LENGTH.max}
            rows={4}
            aria-describedby="beta-interest-note"
            value={values.interest}
            onChange={(event) => onChange({ interest: event.target.value })}
          />
          <p id="beta-interest-note" className="text-xs text-muted-foreground">
            {t('beta.sensitive')}
          </p>
        </div>
        <div className="flex flex-col gap-1.5">
          <Label htmlFor="beta-account-email">{t('beta.email')}</Label>
          {/* Read-only: drawn flat and muted, so that it does not look like a field to type in. */}
          <Input
            id="beta-account-email"
            type="email"
            readOnly
            value={accountEmail}
            className="border-border bg-transparent text-muted-foreground hover:border-border"
          />
        </div>
        <div className="flex flex-col gap-1.5">
          <Label htmlFor="beta-contact-type">{t('beta.contact')}</Label>
          <Select
            value={values.contactType ?? NO_CONTACT}
            onValueChange={(choice) => onChange({ contactType: choice === NO_CONTACT ? null : (choice as ContactType), contactValue: '' })}
          >
            <SelectTrigger id="beta-contact-type" className="w-full">
              <SelectValue />
            </SelectTrigger>
            <SelectContent>
              <SelectItem value={NO_CONTACT}>{t('beta.none')}</SelectItem>
              <SelectItem value="email">{t('beta.alternateEmail')}</SelectItem>
              <SelectItem value="phone">{t('beta.phone')}</SelectItem>
            </SelectContent>
          </Select>
          {values.contactType !== null && (
            <Input
              type={values.contactType === 'phone' ? 'tel' : 'email'}
              aria-label={contactLabel}
              autoComplete={values.contactType === 'phone' ? 'tel' : 'email'}
              required
              maxLength={CONTACT_VALUE_MAX_LENGTH}
              value={values.contactValue}
              onChange={(event) => onChange({ contactValue: event.target.value })}
            />
          )}
        </div>
        <div className="flex flex-wrap gap-2">
          <Button type="submit" disabled={busy} aria-busy={busy || undefined}>
            {busy ? t('beta.busy') : existing ? t('beta.save') : t('beta.submit')}
          </Button>
          {editing && (
            <Button type="button" variant="ghost" onClick={onCancel}>
              {t('beta.cancel')}
            </Button>
          )}
        </div>
        <p className="text-xs text-muted-foreground">{t('beta.privacy')}</p>
      </form>
    </BetaSection>
  );
}
