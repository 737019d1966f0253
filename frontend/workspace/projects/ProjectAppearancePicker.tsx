// Chooses a project's icon: a line icon in one of the theme colours, or an emoji. The popover
// renders inside the dialog it is opened from (modal dialogs leave the rest of the page inert).
import { RotateCcw, Search } from 'lucide-react';
import { lazy, Suspense, useState, type KeyboardEvent } from 'react';
import { useTexts } from '../../platform/i18n';
import {
  Button,
  DEFAULT_PROJECT_APPEARANCE,
  FOCUS_RING_CLASSES,
  Input,
  isProjectColor,
  LoadingIndicator,
  PROJECT_COLOR_CLASSES,
  PROJECT_COLORS,
  PROJECT_ICON_NAMES,
  PROJECT_ICONS,
  Popover,
  PopoverContent,
  PopoverTrigger,
  ProjectIcon,
  ToggleGroup,
  ToggleGroupItem,
  Tooltip,
  TooltipContent,
  TooltipProvider,
  TooltipTrigger,
  mergeClassNames,
  type ProjectAppearance,
  type ProjectIconName,
} from '../../platform/ui';

// The emoji table is large; it loads the first time the Emojis tab opens.
const EmojiPicker = /* @__PURE__ */ lazy(() => import('./EmojiPicker').then((module) => ({ default: module.EmojiPicker })));

export interface ProjectAppearancePickerProps {
  value: ProjectAppearance | null;
  onChange: (appearance: ProjectAppearance | null) => void;
  disabled?: boolean;
  /** Sits inside an input group, before the name field. */
  isGrouped?: boolean;
  /** The larger trigger of a page header, with a tooltip. */
  isHeader?: boolean;
}

type PickerTab = ProjectAppearance['type'];

/** The icon names that contain the trimmed, lower-cased query. */
export function matchingIconNames(query: string): ProjectIconName[] {
  const wanted = query.trim().toLowerCase();
  return PROJECT_ICON_NAMES.filter((name) => name.includes(wanted));
}

export function ProjectAppearancePicker({ value, onChange, disabled = false, isGrouped = false, isHeader = false }: ProjectAppearancePickerProps) {
  const { t } = useTexts('projects');
  const [open, setOpen] = useState(false);
  const [tab, setTab] = useState<PickerTab>('icon');
  const [iconQuery, setIconQuery] = useState('');
  const current = value ?? DEFAULT_PROJECT_APPEARANCE;

  const changeOpen = (next: boolean) => {
    if (next) {
      setIconQuery('');
      setTab(current.type);
    }
    setOpen(next);
  };
  const choose = (appearance: ProjectAppearance | null) => {
    onChange(appearance);
    setOpen(false);
  };
  // Escape closes the popover only: the dialog around it must not take the key as its own.
  const keepEscapeInside = (event: KeyboardEvent) => {
    if (event.key === 'Escape') event.preventDefault();
  };

  const icons = matchingIconNames(iconQuery);
  const label = t('appearance.trigger');
  const trigger = (
    <PopoverTrigger asChild>
      <button
        type="button"
        aria-label={label}
        disabled={disabled}
        data-slot="project-appearance-trigger"
        className={mergeClassNames(
          'inline-flex shrink-0 cursor-pointer items-center justify-center rounded-md text-foreground hover:bg-secondary-hover disabled:cursor-not-allowed disabled:opacity-50',
          FOCUS_RING_CLASSES,
          isHeader ? 'size-10' : 'size-7',
          isGrouped && 'ml-0.5',
        )}
      >
        <ProjectIcon appearance={current} className={isHeader ? 'size-6 text-[1.375rem]' : undefined} />
      </button>
    </PopoverTrigger>
  );

  return (
    <Popover open={open} onOpenChange={changeOpen}>
      {isHeader ? (
        <TooltipProvider delayDuration={300}>
          <Tooltip>
            <TooltipTrigger asChild>{trigger}</TooltipTrigger>
            <TooltipContent>{t('appearance.headerTooltip')}</TooltipContent>
          </Tooltip>
        </TooltipProvider>
      ) : (
        trigger
      )}
      <PopoverContent
        align="start"
        collisionPadding={16}
        aria-label={t('appearance.picker')}
        onKeyDown={keepEscapeInside}
        data-slot="project-appearance-picker"
        className="flex max-h-(--radix-popover-content-available-height) w-[21rem] flex-col gap-3 overflow-y-auto p-3"
      >
        <ToggleGroup aria-label={t('appearance.type')} density="compact" className="self-start">
          <ToggleGroupItem isSelected={tab === 'icon'} onClick={() => setTab('icon')}>
            {t('appearance.icons')}
          </ToggleGroupItem>
          <ToggleGroupItem isSelected={tab === 'emoji'} onClick={() => setTab('emoji')}>
            {t('appearance.emojis')}
          </ToggleGroupItem>
        </ToggleGroup>

        {tab === 'icon' ? (
          <>
            <div className="relative">
              <Search className="pointer-events-none absolute top-1/2 left-2.5 size-4 -translate-y-1/2 text-muted-foreground" aria-hidden="true" />
              <Input
                type="search"
                aria-label={t('appearance.searchIcons')}
                placeholder={t('appearance.searchIcons')}
                value={iconQuery}
                onChange={(event) => setIconQuery(event.target.value)}
                className="h-8 pl-8"
              />
            </div>
            <div role="group" aria-label={t('appearance.color')} className="flex items-center gap-1.5">
              {PROJECT_COLORS.map((color) => (
                <button
                  key={color}
                  type="button"
                  aria-label={t('appearance.colorButton', { color: t(`appearance.colors.${color}`) })}
                  aria-pressed={current.color === color}
                  onClick={() => onChange({ ...current, color })}
                  className={mergeClassNames(
                    'inline-flex size-6 cursor-pointer items-center justify-center rounded-full border border-border-strong',
                    'aria-pressed:ring-2 aria-pressed:ring-foreground aria-pressed:ring-offset-2 aria-pressed:ring-offset-popover',
                    FOCUS_RING_CLASSES,
                  )}
                >
                  <span aria-hidden="true" className={mergeClassNames('size-4 rounded-full bg-current', PROJECT_COLOR_CLASSES[color])} />
                </button>
              ))}
            </div>
            {icons.length === 0 ? (
              <p className="py-4 text-center text-sm text-muted-foreground">{t('appearance.noIcons')}</p>
            ) : (
              <div role="group" aria-label={t('appearance.iconGrid')} className="grid grid-cols-8 gap-1">
                {icons.map((name) => {
                  const Icon = PROJECT_ICONS[name];
                  const selected = current.type === 'icon' && current.value === name;
                  return (
                    <button
                      key={name}
                      type="button"
                      aria-label={name}
                      title={name}
                      aria-pressed={selected}
                      onClick={() => choose({ type: 'icon', value: name, color: current.color })}
                      className={mergeClassNames(
                        'inline-flex aspect-square cursor-pointer items-center justify-center rounded-md hover:bg-secondary-hover',
                        'aria-pressed:bg-selected aria-pressed:text-selected-foreground',
                        FOCUS_RING_CLASSES,
                        'focus-visible:outline-offset-0',
                      )}
                    >
                      <Icon className={mergeClassNames('size-4', PROJECT_COLOR_CLASSES[isProjectColor(current.color) ? current.color : 'default'])} aria-hidden="true" />
                    </button>
                  );
                })}
              </div>
            )}
          </>
        ) : (
          <Suspense fallback={<LoadingIndicator />}>
            <EmojiPicker onSelect={(emoji) => choose({ type: 'emoji', value: emoji, color: current.color })} />
          </Suspense>
        )}

        <Button type="button" variant="ghost" size="sm" className="self-start" onClick={() => choose(null)}>
          <RotateCcw aria-hidden="true" />
          {t('appearance.reset')}
        </Button>
      </PopoverContent>
    </Popover>
  );
}
