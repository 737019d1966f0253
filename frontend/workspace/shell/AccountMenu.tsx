// The identity chip at the foot of the sidebar and its menu: the organization picker, the theme,
// settings, feedback (in the rail), the desktop download (in a browser) and sign-out. The chip
// and the menu show at once; the menu's items load on demand, when the page is idle or the menu
// first opens. Until they are in, the menu holds the member's name alone; if they fail to load, it
// offers a reload.
import { ChevronsUpDown } from 'lucide-react';
import { useEffect, useState, type Ref } from 'react';
import { useOrganizationChange } from '../../platform/events';
import { useTexts } from '../../platform/i18n';
import { onDemandModule } from '../../platform/routing';
import {
  DropdownMenu,
  DropdownMenuContent,
  DropdownMenuItem,
  DropdownMenuLabel,
  DropdownMenuTrigger,
  FOCUS_RING_CLASSES,
  mergeClassNames,
} from '../../platform/ui';
import { refetchActiveOrganizationAfterChange, useActiveOrganization, useAuthSession, useMyOrganizations } from '../../identity';
import { AccountAvatar } from './AccountAvatar';
import type { AccountMenuItemsProps } from './AccountMenuContent';
import { accountMenuView } from './accountMenuView';

/** In the open menu while its items are not in: the member's name while they load, a reload if they failed to load. */
function AccountMenuItemsStandIn({ view, failed }: AccountMenuItemsProps & { failed: boolean }) {
  const { t } = useTexts('common');
  return (
    <>
      <DropdownMenuLabel aria-busy={failed ? undefined : true} className="font-normal">
        <span className="block truncate text-sm font-medium text-foreground">{view.userLabel}</span>
        {failed ? <span className="block text-xs text-muted-foreground">{t('onDemandLoadFailed.title')}</span> : null}
      </DropdownMenuLabel>
      {failed ? <DropdownMenuItem onSelect={() => window.location.reload()}>{t('onDemandLoadFailed.reload')}</DropdownMenuItem> : null}
    </>
  );
}

// The menu itself is drawn here, so it stays the same element as its items come in: Escape, a
// click outside and the focus work as ever while they load.
const accountMenuItems = onDemandModule(() => import('./AccountMenuContent'));
const AccountMenuItemsOnDemand = accountMenuItems.view(
  (module) => module.AccountMenuItems,
  (props) => <AccountMenuItemsStandIn {...props} failed={false} />,
  (props) => <AccountMenuItemsStandIn {...props} failed />,
);

export interface AccountMenuProps {
  mode?: 'expanded' | 'rail';
  onOpenFeedback?: () => void;
  triggerRef?: Ref<HTMLButtonElement>;
}

// The menu reads the active organization afresh on every organization change, in the one read
// the change's followers share. At its mount the store holds the organization the gate read, and
// the store reads by itself when it is first followed.
function readActiveOrganizationAgain(change: Event): void {
  void refetchActiveOrganizationAfterChange(change).catch(() => undefined);
}

export function AccountMenu({ mode = 'expanded', onOpenFeedback, triggerRef }: AccountMenuProps) {
  const { t } = useTexts('common');
  const { data: session } = useAuthSession();
  const { data: activeOrganization } = useActiveOrganization();
  const memberships = useMyOrganizations(true);
  const [isOpen, setOpen] = useState(false);
  // The list stays mounted once opened, so the menu's closing runs as it should.
  const [wasOpened, setWasOpened] = useState(false);
  const openChange = (open: boolean) => {
    setOpen(open);
    if (open) setWasOpened(true);
  };

  useEffect(() => accountMenuItems.preloadWhenIdle(), []);
  useOrganizationChange(readActiveOrganizationAgain);

  const view = accountMenuView(
    { user: session?.user ?? null, activeOrganization: activeOrganization ?? null, memberships },
    { admin: t('identity.roleAdmin'), member: t('identity.roleMember'), noOrganization: t('noOrganization'), user: t('identity.user') },
  );
  const isRail = mode === 'rail';

  return (
    <DropdownMenu open={isOpen} onOpenChange={openChange} modal={false}>
      <DropdownMenuTrigger asChild>
        <button
          ref={triggerRef}
          type="button"
          aria-label={t('identity.account')}
          data-testid="account-menu-trigger"
          data-state={isOpen ? 'open' : 'closed'}
          className={mergeClassNames(
            'flex min-w-0 items-center rounded-lg text-left transition-colors hover:bg-secondary-hover data-[state=open]:bg-secondary-hover',
            FOCUS_RING_CLASSES,
            isRail ? 'size-10 justify-center' : 'h-12 flex-1 gap-2 px-2',
          )}
        >
          <AccountAvatar initials={view.initials} />
          {isRail ? null : (
            <>
              <span className="flex min-w-0 flex-1 flex-col">
                <span data-testid="account-menu-organization" className="truncate text-sm font-medium text-foreground">
                  {view.organizationLabel}
                </span>
                <span data-testid="account-menu-user" className="truncate text-xs text-muted-foreground">
                  {view.userLabel}
                </span>
              </span>
              <ChevronsUpDown aria-hidden="true" className="size-4 shrink-0 text-faint" />
            </>
          )}
        </button>
      </DropdownMenuTrigger>
      {wasOpened ? (
        <DropdownMenuContent
          side="top"
          align="start"
          data-testid="account-menu"
          className={isRail ? 'w-64' : 'w-(--radix-dropdown-menu-trigger-width) min-w-56'}
        >
          <AccountMenuItemsOnDemand view={view} isRail={isRail} onOpenFeedback={onOpenFeedback} />
        </DropdownMenuContent>
      ) : null}
    </DropdownMenu>
  );
}
