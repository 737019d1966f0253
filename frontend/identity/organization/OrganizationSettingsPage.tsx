// The organization settings page, "/settings/organization": the organization's name with the
// user's own role, its default language and its policy for public App links. Only an administrator
// (an admin or the owner) may change them; anyone else reads them.
import { useState, type SyntheticEvent } from 'react';
import { useTexts } from '../../platform/i18n';
import { Alert, AlertDescription, AlertTitle, Button, Input, Label, toast } from '../../platform/ui';
import { useActiveOrganization, useAuthSession } from '../auth/authStores';
import { dispatchOrganizationChanged, refetchActiveOrganization } from '../auth/organizationChanged';
import { isAdminRole } from '../auth/organizationRoles';
import { SettingsCard } from '../settings/SettingsCard';
import { SettingsPageHeading } from '../settings/SettingsPageHeading';
import { SettingsShell } from '../settings/SettingsShell';
import { useSingleFlightWrite } from '../settings/useSingleFlightWrite';
import { AppSharingPolicyCard } from './AppSharingPolicyCard';
import { OrganizationLanguageCard } from './OrganizationLanguageCard';
import { OrganizationRoleBadge } from './OrganizationRoleBadge';
import { OrganizationUpdateRefused, ownMemberOf, renameOrganization } from './organizationAdministration';

/** The text of a failed rename: the service's message, else the fallback for a refusal or any other failure. */
function renameFailureText(reason: unknown, texts: { couldNotRename: string; couldNotSave: string }): string {
  if (reason instanceof OrganizationUpdateRefused) return reason.message || texts.couldNotRename;
  return reason instanceof Error && reason.message !== '' ? reason.message : texts.couldNotSave;
}

export function OrganizationSettingsPage() {
  const { t } = useTexts('settings');
  const userId = useAuthSession().data?.user.id;
  const organization = useActiveOrganization().data;
  const ownMember = ownMemberOf(organization, userId);
  const isAdmin = ownMember !== null && isAdminRole(ownMember.role);
  const organizationName = organization?.name ?? '';

  // The field is refilled whenever the organization's name changes.
  const [name, setName] = useState(organizationName);
  const [shownName, setShownName] = useState(organizationName);
  if (shownName !== organizationName) {
    setShownName(organizationName);
    setName(organizationName);
  }

  const failureTexts = { couldNotRename: t('organization.couldNotRename'), couldNotSave: t('organization.couldNotSave') };
  const rename = useSingleFlightWrite(async ({ organizationId, newName }: { organizationId: string; newName: string }) => {
    try {
      await renameOrganization(organizationId, newName);
    } catch (reason) {
      toast.error(t('organization.notUpdated'), renameFailureText(reason, failureTexts));
      throw reason;
    }
    await refetchActiveOrganization();
    dispatchOrganizationChanged();
    toast.success(t('organization.renamed'));
  });
  const submit = (event: SyntheticEvent<HTMLFormElement>) => {
    event.preventDefault();
    const newName = name.trim();
    if (newName === '' || !organization) return;
    rename.run({ organizationId: organization.id, newName });
  };
  const renameError = rename.failure === null ? null : renameFailureText(rename.failure.reason, failureTexts);

  return (
    <SettingsShell current="organization">
      <SettingsPageHeading title={t('organization.title')} description={t('organization.description')} />
      {renameError === null ? null : (
        // A refused rename leaves the settings usable: the title says the change was not made.
        <Alert variant="destructive">
          <AlertTitle>{t('organization.notUpdated')}</AlertTitle>
          <AlertDescription>{renameError}</AlertDescription>
        </Alert>
      )}
      <SettingsCard title={t('organization.general.title')} description={t('organization.general.description')}>
        <div className="flex flex-col gap-4">
          <div className="flex items-center gap-2 text-sm">
            <span className="text-muted-foreground">{t('organization.yourRole')}</span>
            <OrganizationRoleBadge memberRole={ownMember?.role ?? null} />
          </div>
          {isAdmin ? (
            <form className="flex flex-col gap-3" aria-label={t('organization.general.title')} onSubmit={submit}>
              <div className="flex flex-col gap-1.5">
                <Label htmlFor="organization-name">{t('organization.nameLabel')}</Label>
                <Input id="organization-name" value={name} onChange={(event) => setName(event.target.value)} className="w-full sm:w-96" />
              </div>
              <Button type="submit" className="self-start" disabled={rename.busy}>
                {rename.busy ? t('organization.saving') : t('organization.save')}
              </Button>
            </form>
          ) : (
            <div className="flex flex-col gap-1 text-sm">
              <p className="font-medium break-words">{organizationName}</p>
              <p className="text-muted-foreground">{t('organization.adminOnly')}</p>
            </div>
          )}
        </div>
      </SettingsCard>
      {organization ? <OrganizationLanguageCard organizationId={organization.id} defaultLocale={organization.defaultLocale} isAdmin={isAdmin} /> : null}
      <AppSharingPolicyCard organizationId={organization?.id ?? null} />
    </SettingsShell>
  );
}
