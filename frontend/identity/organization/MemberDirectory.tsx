// The member directory: a search over names and addresses, and a table of the members with their
// role (a select for an administrator looking at someone else) and, for an administrator, their
// sign-in methods and a way into their project access.
import { useId, useState, type MouseEvent } from 'react';
import {
  InitialsAvatar,
  Input,
  Label,
  Select,
  SelectContent,
  SelectItem,
  SelectTrigger,
  SelectValue,
  Table,
  TableBody,
  TableCell,
  TableHead,
  TableHeader,
  TableRow,
  TooltipProvider,
  useTexts,
  useUiLanguage,
} from '../../platform';
import type { OrganizationMember } from '../auth/authStores';
import { SettingsCard } from '../settings/SettingsCard';
import { MemberSignInMethods } from './MemberSignInMethods';
import { OrganizationRoleBadge } from './OrganizationRoleBadge';
import { filterMembers, memberInitials, memberRoleChoice, type MemberRoleChoice } from './organizationAdministration';
import type { MemberSignInMethodsState } from './memberSignInMethods';

export interface MemberDirectoryProps {
  members: readonly OrganizationMember[];
  ownUserId: string | undefined;
  isAdmin: boolean;
  /** A change of the page runs: every role select is disabled. */
  changing: boolean;
  signInMethods: MemberSignInMethodsState;
  onRoleChange: (member: OrganizationMember, role: MemberRoleChoice) => void;
  onOpenAccess: (member: OrganizationMember) => void;
}

/** True when a press on the row landed on its own controls (a button, a link, a select), which act themselves. */
function pressedOnControl(event: MouseEvent<HTMLTableRowElement>): boolean {
  const target = event.target;
  if (!(target instanceof Element) || !event.currentTarget.contains(target)) return true;
  return target.closest('button, a, [role="combobox"]') !== null;
}

export function MemberDirectory({ members, ownUserId, isAdmin, changing, signInMethods, onRoleChange, onOpenAccess }: MemberDirectoryProps) {
  const { t } = useTexts('members');
  const language = useUiLanguage();
  const searchId = useId();
  const [query, setQuery] = useState('');
  const shown = filterMembers(members, query, language);
  const columns = isAdmin ? 4 : 3;
  return (
    <SettingsCard
      title={t('directory.title')}
      description={t('directory.count', { count: members.length })}
      contentClassName="flex flex-col gap-3"
    >
      <div className="flex flex-col gap-1.5">
        <Label htmlFor={searchId}>{t('directory.searchLabel')}</Label>
        <Input
          id={searchId}
          type="search"
          placeholder={t('directory.searchPlaceholder')}
          value={query}
          onChange={(event) => setQuery(event.target.value)}
          className="w-full sm:w-80"
        />
      </div>
      <TooltipProvider delayDuration={300}>
        <Table>
          <TableHeader>
            <TableRow>
              <TableHead>{t('directory.columns.member')}</TableHead>
              <TableHead>{t('directory.columns.email')}</TableHead>
              <TableHead>{t('directory.columns.role')}</TableHead>
              {isAdmin ? <TableHead>{t('directory.columns.signInMethods')}</TableHead> : null}
            </TableRow>
          </TableHeader>
          <TableBody>
            {shown.length === 0 ? (
              <TableRow>
                <TableCell colSpan={columns} className="text-center text-muted-foreground">
                  {t('directory.noMatches')}
                </TableCell>
              </TableRow>
            ) : (
              shown.map((member) => {
                const name = member.user.name?.trim() ? member.user.name : t('directory.unnamed');
                const address = member.user.email?.trim() ? member.user.email : member.userId;
                const isOwn = member.userId === ownUserId;
                return (
                  <TableRow
                    key={member.id}
                    data-member-id={member.id}
                    className={isAdmin ? 'cursor-pointer' : undefined}
                    onClick={
                      isAdmin
                        ? (event) => {
                            if (!pressedOnControl(event)) onOpenAccess(member);
                          }
                        : undefined
                    }
                  >
                    <TableCell>
                      <span className="flex items-center gap-2">
                        <InitialsAvatar name={name} initials={memberInitials(member)} />
                        {isAdmin ? (
                          <button
                            type="button"
                            className="truncate rounded-sm text-left font-medium hover:underline focus-visible:ring-2 focus-visible:ring-ring focus-visible:outline-none"
                            aria-label={t('accessDetail.member.viewFor', { email: address })}
                            title={t('accessDetail.member.view')}
                            onClick={() => onOpenAccess(member)}
                          >
                            {name}
                          </button>
                        ) : (
                          <span className="truncate font-medium">{name}</span>
                        )}
                      </span>
                    </TableCell>
                    <TableCell className="break-all">{address}</TableCell>
                    <TableCell>
                      {isAdmin && !isOwn ? (
                        <Select
                          value={memberRoleChoice(member.role)}
                          disabled={changing}
                          onValueChange={(value) => {
                            if (value === 'admin' || value === 'member') onRoleChange(member, value);
                          }}
                        >
                          <SelectTrigger aria-label={t('directory.roleFor', { email: address })} className="w-36">
                            <SelectValue />
                          </SelectTrigger>
                          <SelectContent>
                            <SelectItem value="admin">{t('roles.admin')}</SelectItem>
                            <SelectItem value="member">{t('roles.member')}</SelectItem>
                          </SelectContent>
                        </Select>
                      ) : (
                        <OrganizationRoleBadge memberRole={member.role} />
                      )}
                    </TableCell>
                    {isAdmin ? (
                      <TableCell>
                        <MemberSignInMethods state={signInMethods} userId={member.userId} />
                      </TableCell>
                    ) : null}
                  </TableRow>
                );
              })
            )}
          </TableBody>
        </Table>
      </TooltipProvider>
    </SettingsCard>
  );
}
