// The members page, "/settings/organization/members": invitations, the project access export, the
// member directory with role changes and sign-in methods, and each member's project access in a
// side sheet. Administrators (admins and the owner) change things; anyone else reads.
import { useState } from 'react';
import { useApiErrorText } from '../../platform/api';
import { useTexts } from '../../platform/i18n';
import { Alert, AlertDescription, AlertTitle, SideSheet } from '../../platform/ui';
import { useActiveOrganization, useAuthSession, type OrganizationMember } from '../auth/authStores';
import { isAdminRole } from '../auth/organizationRoles';
import { SettingsPageHeading } from '../settings/SettingsPageHeading';
import { SettingsShell } from '../settings/SettingsShell';
import { MemberAccessDetail } from './AccessDetailViews';
import { InvitationsCard } from './InvitationsCard';
import { MemberDirectory } from './MemberDirectory';
import { ProjectAccessExportCard } from './ProjectAccessExportCard';
import { useMemberSignInMethods } from './memberSignInMethods';
import { changeMemberRole, inviteMember, memberIdsKey, ownMemberOf, type MemberRoleChoice } from './organizationAdministration';
import { useMemberChanges } from './useMemberChanges';

export function OrganizationMembersPage() {
  const { t } = useTexts('members');
  const errorText = useApiErrorText();
  const userId = useAuthSession().data?.user.id;
  const organization = useActiveOrganization().data;
  const ownMember = ownMemberOf(organization, userId);
  const isAdmin = ownMember !== null && isAdminRole(ownMember.role);
  const changes = useMemberChanges(t('errors.toastTitle'));
  const signInMethods = useMemberSignInMethods(organization?.id ?? null, isAdmin, memberIdsKey(organization));
  const [accessOf, setAccessOf] = useState<OrganizationMember | null>(null);

  const invite = (email: string) => {
    if (!organization) return Promise.resolve(false);
    return changes.start({
      id: 'invite',
      run: async () => {
        await inviteMember(organization.id, email);
        return t('invitations.sent', { email });
      },
    });
  };
  const changeRole = (member: OrganizationMember, role: MemberRoleChoice) => {
    if (!organization) return;
    void changes.start({
      id: `role-${member.id}`,
      run: async () => {
        await changeMemberRole(organization.id, member.id, role);
        return t('directory.roleChanged', { email: member.user.email ?? member.userId, role: t(role === 'admin' ? 'roles.admin' : 'roles.member') });
      },
    });
  };

  return (
    <SettingsShell current="members">
      <SettingsPageHeading title={t('title')} description={t('description', { name: organization?.name || t('thisOrganization') })} />
      {changes.error === null ? null : (
        <Alert variant="destructive">
          <AlertTitle>{t('errors.title')}</AlertTitle>
          <AlertDescription>{errorText(changes.error)}</AlertDescription>
        </Alert>
      )}
      <InvitationsCard
        invitations={organization?.invitations ?? []}
        isAdmin={isAdmin}
        changing={changes.running !== null}
        sending={changes.running === 'invite'}
        onInvite={invite}
      />
      {isAdmin ? <ProjectAccessExportCard /> : null}
      <MemberDirectory
        members={organization?.members ?? []}
        ownUserId={userId}
        isAdmin={isAdmin}
        changing={changes.running !== null}
        signInMethods={signInMethods}
        onRoleChange={changeRole}
        onOpenAccess={setAccessOf}
      />
      {isAdmin && accessOf !== null ? (
        <SideSheet
          title={t('accessDetail.member.title')}
          description={t('accessDetail.member.description', { name: memberName(accessOf) })}
          closeLabel={t('accessDetail.member.close')}
          onClose={() => setAccessOf(null)}
        >
          <MemberAccessDetail key={accessOf.userId} userId={accessOf.userId} name={memberName(accessOf)} />
        </SideSheet>
      ) : null}
    </SettingsShell>
  );
}

function memberName(member: OrganizationMember): string {
  return member.user.name?.trim() || member.user.email || member.userId;
}
