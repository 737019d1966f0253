// A member's organization role as a badge: "Admin" for an admin or the owner, "Member", "—" without
// a role, any other role text as it stands.
import { useTexts } from '../../platform/i18n';
import { Badge, type BadgeProps } from '../../platform/ui';
import { roleLabel } from '../auth/organizationRoles';

export function OrganizationRoleBadge({ memberRole, ...props }: Omit<BadgeProps, 'variant' | 'children'> & { memberRole: string | null }) {
  const { t } = useTexts('members');
  const label = roleLabel(memberRole);
  const text = label === 'Admin' ? t('roles.admin') : label === 'Member' ? t('roles.member') : label;
  return (
    <Badge data-slot="organization-role-badge" variant={label === 'Admin' ? 'default' : 'secondary'} {...props}>
      {text}
    </Badge>
  );
}
