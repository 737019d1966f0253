// The main navigation links of the sidebar, and the pinnable entries with their "More" popover.
import { AppWindow, CalendarClock, Ellipsis, Pin, PlugZap, type LucideIcon } from 'lucide-react';
import { useState, type ReactNode } from 'react';
import { Link, useLocation } from 'react-router';
import { useTexts } from '../../platform/i18n';
import { FOCUS_RING_CLASSES, mergeClassNames, Popover, PopoverContent, PopoverTrigger, Tooltip, TooltipContent, TooltipTrigger } from '../../platform/ui';
import {
  isRouteCurrent,
  PINNABLE_NAV_ITEMS,
  pinnedNavigationItems,
  readNavigationPins,
  toggledNavigationPins,
  writeNavigationPins,
  type PinnableNavId,
} from './navigationPins';

export type SidebarMode = 'expanded' | 'rail';

const NAV_ITEM_CLASSES = 'flex h-8 items-center rounded-md text-sm text-muted-foreground transition-colors hover:bg-secondary-hover hover:text-foreground aria-[current=page]:bg-secondary-hover aria-[current=page]:font-medium aria-[current=page]:text-foreground [&_svg]:size-4 [&_svg]:shrink-0';

export interface SidebarNavItemProps {
  to: string;
  testId: string;
  isActive: boolean;
  icon: ReactNode;
  hoverIcon?: ReactNode;
  label: string;
  collapsedTooltip?: string;
  mode: SidebarMode;
}

export function SidebarNavItem({ to, testId, isActive, icon, hoverIcon, label, collapsedTooltip, mode }: SidebarNavItemProps) {
  const [isHovered, setHovered] = useState(false);
  const shownIcon = isHovered && hoverIcon ? hoverIcon : icon;
  const link = (
    <Link
      to={to}
      data-testid={testId}
      aria-current={isActive ? 'page' : undefined}
      aria-label={mode === 'rail' ? (collapsedTooltip ?? label) : undefined}
      onPointerEnter={() => setHovered(true)}
      onPointerLeave={() => setHovered(false)}
      className={mergeClassNames(NAV_ITEM_CLASSES, FOCUS_RING_CLASSES, mode === 'rail' ? 'size-8 justify-center' : 'gap-2 px-2')}
    >
      {shownIcon}
      {mode === 'rail' ? null : <span className="truncate">{label}</span>}
    </Link>
  );
  if (mode !== 'rail') return link;
  return (
    <Tooltip delayDuration={300}>
      <TooltipTrigger asChild>{link}</TooltipTrigger>
      <TooltipContent side="right">{collapsedTooltip ?? label}</TooltipContent>
    </Tooltip>
  );
}

const NAV_ICONS: Record<PinnableNavId, LucideIcon> = { apps: AppWindow, scheduled: CalendarClock, connections: PlugZap };

export interface SidebarMoreNavigationProps {
  mode: SidebarMode;
}

export function SidebarMoreNavigation({ mode }: SidebarMoreNavigationProps) {
  const { t } = useTexts('common');
  const { pathname } = useLocation();
  const [pins, setPins] = useState(() => readNavigationPins());
  const [isOpen, setOpen] = useState(false);
  const isRail = mode === 'rail';

  const togglePin = (id: PinnableNavId) => {
    const next = toggledNavigationPins(pins, id);
    setPins(next);
    writeNavigationPins(next);
  };

  const moreButton = (
    <button
      type="button"
      data-testid="sidebar-more-button"
      aria-label={isRail ? t('shell.nav.more') : undefined}
      className={mergeClassNames(NAV_ITEM_CLASSES, FOCUS_RING_CLASSES, 'w-full', isRail ? 'size-8 justify-center' : 'gap-2 px-2')}
    >
      <Ellipsis aria-hidden="true" />
      {isRail ? null : <span>{t('shell.nav.more')}</span>}
    </button>
  );

  return (
    <>
      {pinnedNavigationItems(pins).map((item) => {
        const Icon = NAV_ICONS[item.id];
        const label = t(item.labelKey);
        return (
          <Link
            key={item.id}
            to={item.route}
            data-testid={`sidebar-nav-${item.id}`}
            title={isRail ? label : undefined}
            aria-current={isRouteCurrent(pathname, item.route) ? 'page' : undefined}
            className={mergeClassNames(NAV_ITEM_CLASSES, FOCUS_RING_CLASSES, isRail ? 'size-8 justify-center' : 'gap-2 px-2')}
          >
            <Icon aria-hidden="true" />
            <span className={isRail ? 'sr-only' : 'truncate'}>{label}</span>
          </Link>
        );
      })}
      <Popover open={isOpen} onOpenChange={setOpen}>
        {isRail ? (
          <Tooltip delayDuration={300} open={isOpen ? false : undefined}>
            <TooltipTrigger asChild>
              <PopoverTrigger asChild>{moreButton}</PopoverTrigger>
            </TooltipTrigger>
            <TooltipContent side="right">{t('shell.nav.more')}</TooltipContent>
          </Tooltip>
        ) : (
          <PopoverTrigger asChild>{moreButton}</PopoverTrigger>
        )}
        <PopoverContent side="right" align="start" sideOffset={8} aria-label={t('shell.nav.more')} role="dialog" className="w-60 p-1" data-testid="sidebar-more-popover">
          <ul className="flex flex-col gap-0.5">
            {PINNABLE_NAV_ITEMS.map((item) => {
              const Icon = NAV_ICONS[item.id];
              const label = t(item.labelKey);
              const isPinned = pins.includes(item.id);
              const pinLabel = isPinned ? t('shell.nav.unpinNavigation', { label }) : t('shell.nav.pinNavigation', { label });
              return (
                <li key={item.id} className="flex items-center gap-1">
                  <Link
                    to={item.route}
                    aria-current={isRouteCurrent(pathname, item.route) ? 'page' : undefined}
                    onClick={() => setOpen(false)}
                    className={mergeClassNames(NAV_ITEM_CLASSES, FOCUS_RING_CLASSES, 'flex-1 gap-2 px-2')}
                  >
                    <Icon aria-hidden="true" />
                    <span className="truncate">{label}</span>
                  </Link>
                  <button
                    type="button"
                    aria-pressed={isPinned}
                    aria-label={pinLabel}
                    title={pinLabel}
                    data-testid={`sidebar-pin-${item.id}`}
                    onClick={() => togglePin(item.id)}
                    className={mergeClassNames('inline-flex size-7 items-center justify-center rounded-md text-faint hover:bg-secondary-hover hover:text-foreground [&_svg]:size-3.5', FOCUS_RING_CLASSES)}
                  >
                    <Pin aria-hidden="true" className={isPinned ? 'fill-current text-foreground' : undefined} />
                  </button>
                </li>
              );
            })}
          </ul>
        </PopoverContent>
      </Popover>
    </>
  );
}

