// The account menu's items, which load on demand: the chip in the sidebar and the menu it opens
// show at once, and the items (the organization, the theme, settings, feedback, the desktop
// download and sign-out) come in when the page is idle or when the menu is first opened.
import { ChevronRight, Download, LogOut, MessageSquareWarning, Monitor, Moon, Settings, Sun } from 'lucide-react';
import { useId, useRef, type KeyboardEvent } from 'react';
import { useNavigate } from 'react-router';
import { useTheme } from '../../platform/appearance';
import { isDesktopShell } from '../../platform/desktop';
import { useTexts } from '../../platform/i18n';
import { ROUTE_PATHS } from '../../platform/routing';
import {
  desktopDownloadUrl,
  DropdownMenuItem,
  DropdownMenuLabel,
  DropdownMenuRadioGroup,
  DropdownMenuRadioItem,
  DropdownMenuSeparator,
  mergeClassNames,
  shortcutHint,
  Tooltip,
  TooltipContent,
  TooltipTrigger,
} from '../../platform/ui';
import { signOutAndLeave } from '../../identity';
import { AccountAvatar } from './AccountAvatar';
import { THEME_OPTIONS, themeOptionForKey, type AccountMenuView, type ThemeOption } from './accountMenuView';

export interface AccountMenuItemsProps {
  view: AccountMenuView;
  isRail: boolean;
  onOpenFeedback?: () => void;
}

export function AccountMenuItems({ view, isRail, onOpenFeedback }: AccountMenuItemsProps) {
  const { t } = useTexts('common');
  const navigate = useNavigate();
  const downloadUrl = isDesktopShell() ? null : desktopDownloadUrl();

  return (
    <>
      <DropdownMenuLabel className="flex flex-col gap-0.5 font-normal">
        <span className="truncate text-sm font-medium text-foreground">{view.userLabel}</span>
        {view.email ? <span className="truncate text-xs text-muted-foreground">{view.email}</span> : null}
      </DropdownMenuLabel>
      <DropdownMenuItem data-testid="account-menu-organization-item" onSelect={() => void navigate(ROUTE_PATHS.organizationSelect)}>
        <AccountAvatar initials={view.initials} className="size-6 text-[0.625rem]" />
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
    </>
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
