// The emoji grid of the appearance picker: a category bar with the recent emoji first, a search
// across every category, eight columns of 160 emoji at a time, and the recent list remembered in
// the browser. The table comes from the module made at build time, which only this file imports.
import { Activity, Apple, Clock, Flag, Heart, Lamp, PawPrint, Plane, Smile, Users, type LucideIcon } from 'lucide-react';
import { EMOJI_TABLE } from 'virtual:emoji-table';
import { useLayoutEffect, useRef, useState } from 'react';
import { useTexts } from '../../platform/i18n';
import { Button, FOCUS_RING_CLASSES, Input, mergeClassNames } from '../../platform/ui';
import {
  EMOJI_PAGE_SIZE,
  RECENT_CATEGORY,
  emojiRowsFor,
  readRecentEmojis,
  saveRecentEmojis,
  withRecentEmoji,
} from './emojiPickerModel';

type CategoryNameKey = 'smileysEmotion' | 'peopleBody' | 'animalsNature' | 'foodDrink' | 'travelPlaces' | 'activities' | 'objects' | 'symbols' | 'flags';

/** The table's categories in the picker's order, with their icon and text key. */
const CATEGORIES: readonly { name: string; icon: LucideIcon; key: CategoryNameKey }[] = [
  { name: 'Smileys & Emotion', icon: Smile, key: 'smileysEmotion' },
  { name: 'People & Body', icon: Users, key: 'peopleBody' },
  { name: 'Animals & Nature', icon: PawPrint, key: 'animalsNature' },
  { name: 'Food & Drink', icon: Apple, key: 'foodDrink' },
  { name: 'Travel & Places', icon: Plane, key: 'travelPlaces' },
  { name: 'Activities', icon: Activity, key: 'activities' },
  { name: 'Objects', icon: Lamp, key: 'objects' },
  { name: 'Symbols', icon: Heart, key: 'symbols' },
  { name: 'Flags', icon: Flag, key: 'flags' },
];

function browserStorage(): Storage | null {
  try {
    return window.localStorage;
  } catch {
    return null;
  }
}

export interface EmojiPickerProps {
  onSelect: (emoji: string) => void;
}

export function EmojiPicker({ onSelect }: EmojiPickerProps) {
  const { t } = useTexts('projects');
  const [recent, setRecent] = useState(() => readRecentEmojis(EMOJI_TABLE, browserStorage()));
  const [category, setCategory] = useState<string>(CATEGORIES[0]?.name ?? RECENT_CATEGORY);
  const [search, setSearch] = useState('');
  const [limit, setLimit] = useState(EMOJI_PAGE_SIZE);
  const scroller = useRef<HTMLDivElement>(null);

  const searching = search.trim() !== '';
  const rows = emojiRowsFor(EMOJI_TABLE, category, search, recent);

  // A new search or category starts at the top, with the first page.
  useLayoutEffect(() => {
    if (scroller.current) scroller.current.scrollTop = 0;
  }, [category, search]);

  const chooseCategory = (name: string) => {
    setCategory(name);
    setSearch('');
    setLimit(EMOJI_PAGE_SIZE);
  };
  const choose = (emoji: string) => {
    const next = withRecentEmoji(recent, emoji);
    setRecent(next);
    saveRecentEmojis(next, browserStorage());
    onSelect(emoji);
  };

  const categoryLabel = (name: string) => {
    const entry = CATEGORIES.find((candidate) => candidate.name === name);
    return entry ? t(`emoji.categoryNames.${entry.key}`) : name;
  };
  const heading = searching
    ? t('emoji.searchResults', { count: rows.length })
    : category === RECENT_CATEGORY
      ? t('emoji.recentHeading')
      : categoryLabel(category);
  const emptyText = !searching && category === RECENT_CATEGORY ? t('emoji.emptyRecent') : t('emoji.noResults');

  const categoryButton = (name: string, label: string, Icon: LucideIcon) => (
    <button
      key={name}
      type="button"
      aria-label={label}
      title={label}
      aria-pressed={!searching && category === name}
      onClick={() => chooseCategory(name)}
      className={mergeClassNames(
        'inline-flex size-7 shrink-0 cursor-pointer items-center justify-center rounded-md text-muted-foreground hover:bg-secondary-hover hover:text-foreground',
        'aria-pressed:bg-selected aria-pressed:text-selected-foreground',
        FOCUS_RING_CLASSES,
      )}
    >
      <Icon className="size-4" aria-hidden="true" />
    </button>
  );

  return (
    <div data-slot="emoji-picker" className="flex min-h-0 w-full flex-col gap-2">
      <Input
        type="search"
        aria-label={t('emoji.search')}
        placeholder={t('emoji.search')}
        value={search}
        onChange={(event) => {
          setSearch(event.target.value);
          setLimit(EMOJI_PAGE_SIZE);
        }}
        className="h-8"
      />
      <div role="group" aria-label={t('emoji.categories')} className="flex flex-wrap justify-between gap-0.5">
        {categoryButton(RECENT_CATEGORY, t('emoji.recent'), Clock)}
        {CATEGORIES.map((entry) => categoryButton(entry.name, t(`emoji.categoryNames.${entry.key}`), entry.icon))}
      </div>
      <div ref={scroller} data-slot="emoji-results" className="h-56 min-h-28 overflow-y-auto pr-1">
        <h3 className="sticky top-0 z-10 bg-popover py-1 text-xs font-medium text-muted-foreground">{heading}</h3>
        {rows.length === 0 ? (
          <p className="py-6 text-center text-sm text-muted-foreground">{emptyText}</p>
        ) : (
          <div data-slot="emoji-grid" className="grid grid-cols-8 gap-0.5">
            {rows.slice(0, limit).map(([emoji, name]) => (
              <button
                key={emoji}
                type="button"
                aria-label={name}
                title={name}
                onClick={() => choose(emoji)}
                className={mergeClassNames(
                  'inline-flex aspect-square cursor-pointer items-center justify-center rounded-md font-emoji text-xl leading-none hover:bg-secondary-hover',
                  FOCUS_RING_CLASSES,
                  'focus-visible:outline-offset-0',
                )}
              >
                {emoji}
              </button>
            ))}
          </div>
        )}
        {rows.length > limit && (
          <div className="flex justify-center pt-2">
            <Button type="button" variant="ghost" size="sm" onClick={() => setLimit((value) => value + EMOJI_PAGE_SIZE)}>
              {t('emoji.showMore')}
            </Button>
          </div>
        )}
      </div>
    </div>
  );
}
