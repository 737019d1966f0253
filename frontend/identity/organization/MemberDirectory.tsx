// The member directory: a search over names and addresses, and a table of the members with their
// role (a select for an administrator looking at someone else) and, for an administrator, their
// sign-in methods and a way into their project access. An organization may hold thousands of
// members: the table draws only the rows in view of the area that scrolls it, and tells assistive
// technology the whole count and each drawn row's place; the search reaches every member.
import { Fragment, memo, useCallback, useId, useMemo, useState, type MouseEvent } from 'react';
import { useTexts, useUiLanguage, type Texts } from '../../platform/i18n';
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
  UndrawnRows,
  drawnRowProps,
  useTableRowWindow,
  useTableScroller,
  type DrawnRowPlace,
} from '../../platform/ui';
import type { OrganizationMember } from '../auth/authStores';
import { SettingsCard } from '../settings/SettingsCard';
import { MemberSignInMethods } from './MemberSignInMethods';
import { OrganizationRoleBadge } from './OrganizationRoleBadge';
import { filterMembers, memberInitials, memberRoleChoice, type MemberRoleChoice } from './organizationAdministration';
import type { MemberSignInMethodsState } from './memberSignInMethods';

type MembersTexts = Texts<'members'>['t'];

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

interface MemberRowProps {
  member: OrganizationMember;
  /** The member's index among the rows shown; the header's row is the table's first. */
  index: number;
  measure: DrawnRowPlace['measure'];
  isOwn: boolean;
  isAdmin: boolean;
  changing: boolean;
  signInMethods: MemberSignInMethodsState;
  onRoleChange: (member: OrganizationMember, role: MemberRoleChoice) => void;
  onOpenAccess: (member: OrganizationMember) => void;
  t: MembersTexts;
}

interface MemberRoleSelectProps {
  member: OrganizationMember;
  address: string;
  changing: boolean;
  onRoleChange: (member: OrganizationMember, role: MemberRoleChoice) => void;
  t: MembersTexts;
}

/**
 * A member's role. The select's list is put in once the select is about to be used (hovered,
 * focused or opened): a closed select otherwise keeps its items mounted to name its value, most of
 * what a row of the directory costs to draw. Its value is named here.
 */
function MemberRoleSelect({ member, address, changing, onRoleChange, t }: MemberRoleSelectProps) {
  const [isWanted, setWanted] = useState(false);
  const [isOpen, setOpen] = useState(false);
  const role = memberRoleChoice(member.role);
  const want = () => setWanted(true);
  return (
    <Select
      value={role}
      open={isOpen}
      onOpenChange={setOpen}
      disabled={changing}
      onValueChange={(value) => {
        if (value === 'admin' || value === 'member') onRoleChange(member, value);
      }}
    >
      <SelectTrigger aria-label={t('directory.roleFor', { email: address })} className="w-36" onFocus={want} onPointerEnter={want}>
        <SelectValue>{t(role === 'admin' ? 'roles.admin' : 'roles.member')}</SelectValue>
      </SelectTrigger>
      {isWanted || isOpen ? (
        <SelectContent>
          <SelectItem value="admin">{t('roles.admin')}</SelectItem>
          <SelectItem value="member">{t('roles.member')}</SelectItem>
        </SelectContent>
      ) : null}
    </Select>
  );
}

// Its props are kept stable, so that scrolling draws only the rows that come into view.
const MemberRow = memo(function MemberRow({ member, index, measure, isOwn, isAdmin, changing, signInMethods, onRoleChange, onOpenAccess, t }: MemberRowProps) {
  const name = member.user.name?.trim() ? member.user.name : t('directory.unnamed');
  const address = member.user.email?.trim() ? member.user.email : member.userId;
  return (
    <TableRow
      {...drawnRowProps({ index, rowIndex: index + 2, measure })}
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
          <MemberRoleSelect member={member} address={address} changing={changing} onRoleChange={onRoleChange} t={t} />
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
});

export function MemberDirectory({ members, ownUserId, isAdmin, changing, signInMethods, onRoleChange, onOpenAccess }: MemberDirectoryProps) {
  const { t } = useTexts('members');
  const language = useUiLanguage();
  const searchId = useId();
  const [query, setQuery] = useState('');
  const shown = useMemo(() => filterMembers(members, query, language), [members, query, language]);
  const columns = isAdmin ? 4 : 3;
  const rowKey = useCallback((index: number) => shown[index]?.id ?? String(index), [shown]);
  // The settings page scrolls in its content area on wide windows; on narrow ones the table's own
  // container holds the rows in a bounded height.
  const { tableRef, scroller } = useTableScroller();
  const { drawn, spaceBelow, measureRow, bodyRef, bodyEvents } = useTableRowWindow(shown.length, rowKey, scroller);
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
        <Table ref={tableRef} aria-label={t('directory.title')} aria-rowcount={Math.max(shown.length, 1) + 1} containerClassName="max-md:max-h-[80dvh]">
          <TableHeader>
            <TableRow aria-rowindex={1}>
              <TableHead>{t('directory.columns.member')}</TableHead>
              <TableHead>{t('directory.columns.email')}</TableHead>
              <TableHead>{t('directory.columns.role')}</TableHead>
              {isAdmin ? <TableHead>{t('directory.columns.signInMethods')}</TableHead> : null}
            </TableRow>
          </TableHeader>
          <TableBody ref={bodyRef} {...bodyEvents}>
            {shown.length === 0 ? (
              <TableRow aria-rowindex={2}>
                <TableCell colSpan={columns} className="text-center text-muted-foreground">
                  {t('directory.noMatches')}
                </TableCell>
              </TableRow>
            ) : (
              drawn.map(({ index, spaceBefore }) => {
                const member = shown[index];
                if (member === undefined) return null;
                return (
                  <Fragment key={member.id}>
                    <UndrawnRows height={spaceBefore} columnCount={columns} />
                    <MemberRow
                      member={member}
                      index={index}
                      measure={measureRow}
                      isOwn={member.userId === ownUserId}
                      isAdmin={isAdmin}
                      changing={changing}
                      signInMethods={signInMethods}
                      onRoleChange={onRoleChange}
                      onOpenAccess={onOpenAccess}
                      t={t}
                    />
                  </Fragment>
                );
              })
            )}
            <UndrawnRows height={spaceBelow} columnCount={columns} />
          </TableBody>
        </Table>
      </TooltipProvider>
    </SettingsCard>
  );
}
