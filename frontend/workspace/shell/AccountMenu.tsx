// The identity chip at the foot of the sidebar and its menu: the organization picker, the theme,
// settings, feedback (in the rail), the desktop download (in a browser) and sign-out.
import { ChevronRight, ChevronsUpDown, LogOut, MessageSquareWarning, Monitor, Moon, Settings, Sun, Download } from 'lucide-react';
import { useId, useRef, useState, type KeyboardEvent, type Ref } from 'react';
import { useNavigate } from 'react-router';
import {
  desktopDownloadUrl,
  DropdownMenu,
  DropdownMenuContent,
  DropdownMenuItem,
  DropdownMenuLabel,
  DropdownMenuRadioGroup,
  DropdownMenuRadioItem,
  DropdownMenuSeparator,
  DropdownMenuTrigger,
  FOCUS_RING_CLASSES,
  isDesktopShell,
  mergeClassNames,
  ROUTE_PATHS,
  shortcutHint,
  Tooltip,
  TooltipContent,
  TooltipTrigger,
  useOrganizationChange,
  useTexts,
  useTheme,
} from '../../platform';
import { refetchActiveOrganization, signOutAndLeave, useActiveOrganization, useAuthSession, useMyOrganizations } from '../../identity';
import { accountMenuView, THEME_OPTIONS, themeOptionForKey, type ThemeOption } from './accountMenuView';

export interface AccountMenuProps {
  mode?: 'expanded' | 'rail';
  onOpenFeedback?: () => void;
  triggerRef?: Ref<HTMLButtonElement>;
}

function Avatar({ initials, className }: { initials: string; className?: string }) {
  return (
    <span
      aria-hidden="true"
      className={mergeClassNames('inline-flex size-8 shrink-0 items-center justify-center rounded-full bg-primary/10 text-xs font-semibold text-primary-ink select-none', className)}
    >
      {initials}
    </span>
  );
}

// The menu reads the active organization afresh on every organization change. At its mount the
// store holds the organization the gate read, and the store reads by itself when it is first followed.
function readActiveOrganizationAgain(): void {
  void refetchActiveOrganization().catch(() => undefined);
}

export function AccountMenu({ mode = 'expanded', onOpenFeedback, triggerRef }: AccountMenuProps) {
  const { t } = useTexts('common');
  const navigate = useNavigate();
  const { data: session } = useAuthSession();
  const { data: activeOrganization } = useActiveOrganization();
  const memberships = useMyOrganizations(true);
  const [isOpen, setOpen] = useState(false);

  useOrganizationChange(readActiveOrganizationAgain);

  const view = accountMenuView(
    { user: session?.user ?? null, activeOrganization: activeOrganization ?? null, memberships },
    { admin: t('identity.roleAdmin'), member: t('identity.roleMember'), noOrganization: t('noOrganization'), user: t('identity.user') },
  );
  const isRail = mode === 'rail';
  const downloadUrl = isDesktopShell() ? null : desktopDownloadUrl();

  return (
    <DropdownMenu open={isOpen} onOpenChange={setOpen} modal={false}>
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
          <Avatar initials={view.initials} />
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
      <DropdownMenuContent
        side="top"
        align="start"
        data-testid="account-menu"
        className={isRail ? 'w-64' : 'w-(--radix-dropdown-menu-trigger-width) min-w-56'}
      >
        <DropdownMenuLabel className="flex flex-col gap-0.5 font-normal">
          <span className="truncate text-sm font-medium text-foreground">{view.userLabel}</span>
          {view.email ? <span className="truncate text-xs text-muted-foreground">{view.email}</span> : null}
        </DropdownMenuLabel>
        <DropdownMenuItem data-testid="account-menu-organization-item" onSelect={() => void navigate(ROUTE_PATHS.organizationSelect)}>
          <Avatar initials={view.initials} className="size-6 text-[0.625rem]" />
          <span className="flex min-w-0 flex-1 flex-col">
            <span className="truncate">{view.organizationLabel}</span>
            {view.organizationDetail ? (
              <span data-testid="account-menu-organization-detail" className="truncate text-xs text-muted-foreground">
                {view.organizationDetail}
              </span>
            ) : null}
          </span>
          <ChevronRight aria-hidden="true" className="size-4 text-faint" />
        </DropdownMenuItem>
        <DropdownMenuSeparator />
        {isRail && onOpenFeedback ? (
          <DropdownMenuItem aria-keyshortcuts="Meta+Alt+F Control+Alt+F" onSelect={onOpenFeedback}>
            <MessageSquareWarning aria-hidden="true" />
            <span className="flex-1">{t('identity.sendFeedback')}</span>
            <kbd className="text-xs text-faint">{shortcutHint('F', { alt: true })}</kbd>
          </DropdownMenuItem>
        ) : null}
        <AccountMenuThemeControl />
        {downloadUrl !== null ? (
          <DropdownMenuItem asChild>
            <a href={downloadUrl} target="_blank" rel="noopener noreferrer">
              <Download aria-hidden="true" />
              {t('identity.downloadApp')}
            </a>
          </DropdownMenuItem>
        ) : null}
        <DropdownMenuItem onSelect={() => void navigate(ROUTE_PATHS.settings)}>
          <Settings aria-hidden="true" />
          {t('identity.settings')}
        </DropdownMenuItem>
        <DropdownMenuSeparator />
        <DropdownMenuItem data-testid="account-menu-log-out" onSelect={() => void signOutAndLeave()}>
          <LogOut aria-hidden="true" />
          {t('identity.logOut')}
        </DropdownMenuItem>
      </DropdownMenuContent>
    </DropdownMenu>
  );
}

const THEME_ICONS = { system: Monitor, light: Sun, dark: Moon } as const;
const THEME_LABEL_KEYS = { system: 'identity.themeSystem', light: 'identity.themeLight', dark: 'identity.themeDark' } as const;
const THEME_HINT_KEYS = { system: 'identity.systemTheme', light: 'identity.lightTheme', dark: 'identity.darkTheme' } as const;

/**
 * The theme row: one icon item per option, a radio group inside the menu. Up and Down reach it with
 * the other items; Left, Right, Home and End move between the options and apply at once. Choosing
 * one keeps the menu open.
 */
export function AccountMenuThemeControl() {
  const { t } = useTexts('common');
  const { preference, setPreference } = useTheme();
  const labelId = useId();
  const options = useRef(new Map<ThemeOption, HTMLDivElement>());

  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    const next = themeOptionForKey(preference, event.key);
    if (next === null) return;
    // The menu would move to its first or last item; here the keys move between the options.
    event.preventDefault();
    event.stopPropagation();
    setPreference(next);
    options.current.get(next)?.focus();
  };

  return (
    <div className="flex items-center justify-between gap-2 px-2 py-1.5" data-testid="account-menu-theme">
      <span id={labelId} className="text-sm text-foreground">
        {t('identity.theme')}
      </span>
      <DropdownMenuRadioGroup
        aria-labelledby={labelId}
        value={preference}
        onValueChange={(value) => setPreference(value as ThemeOption)}
        onKeyDown={onKeyDown}
        className="flex items-center gap-0.5 rounded-full bg-secondary p-0.5"
      >
        {THEME_OPTIONS.map((option) => {
          const Icon = THEME_ICONS[option];
          return (
            <Tooltip key={option}>
              <TooltipTrigger asChild>
                <DropdownMenuRadioItem
                  ref={(element: HTMLDivElement | null) => {
                    if (element) options.current.set(option, element);
                    else options.current.delete(option);
                  }}
                  value={option}
                  aria-label={t(THEME_LABEL_KEYS[option])}
                  data-testid={`account-menu-theme-${option}`}
                  onSelect={(event) => event.preventDefault()}
                  className={mergeClassNames(
                    'inline-flex size-7 cursor-default items-center justify-center rounded-full text-muted-foreground outline-none transition-colors select-none hover:text-foreground [&_svg]:size-4',
                    'focus-visible:ring-2 focus-visible:ring-ring data-[highlighted]:ring-2 data-[highlighted]:ring-ring',
                    'data-[state=checked]:bg-background data-[state=checked]:text-foreground data-[state=checked]:shadow-sm',
                  )}
                >
                  <Icon aria-hidden="true" />
                </DropdownMenuRadioItem>
              </TooltipTrigger>
              <TooltipContent side="top">{t(THEME_HINT_KEYS[option])}</TooltipContent>
            </Tooltip>
          );
        })}
      </DropdownMenuRadioGroup>
    </div>
  );
}
