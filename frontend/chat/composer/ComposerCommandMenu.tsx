// The "/" menu: the chat's commands, the skills the user may invoke and the saved prompts in one
// searchable list. A command leaves its chip; a skill leaves its chip as the message's only skill;
// a prompt becomes its text, after its variables are asked when it has any; "/skills" opens the
// skills settings.
import {
  AppWindow,
  BookOpen,
  Bot,
  CalendarClock,
  FolderKanban,
  Hammer,
  HelpCircle,
  Lightbulb,
  Map as MapIcon,
  Plug,
  ScrollText,
  Search,
  Sparkles,
  Table2,
  Wand2,
  Zap,
  type LucideIcon,
} from 'lucide-react';
import { useCallback, useMemo, useState, type RefObject } from 'react';
import { Link, useNavigate } from 'react-router';
import { planPromptInsertion, useInvocableSkills, usePrompts } from '../../agents/contracts';
import { useComposerRuntime } from '../runtime/ChatRuntimeProvider';
import type { PromptContextSlot } from '../runtime/threadSlots';
import {
  COMMAND_GROUP_LABELS,
  commandItemSearchLabel,
  commandMenuGroup,
  commandMenuItems,
  findPromptBody,
  generalComposerCommands,
  normalizeCommandQuery,
  ORIGIN_BADGES,
  projectComposerCommands,
  PROMPTS_SETTINGS_PATH,
  promptCommandItems,
  removeCommandToken,
  removeOtherSkillMentions,
  replaceComposerToken,
  searchCommandMenu,
  skillMenuItems,
  SKILLS_COMMAND_ID,
  SKILLS_SETTINGS_PATH,
  splitQueryMatch,
  type CommandDescriptor,
  type PromptQuestion,
} from './commandMenu';
import { lockComposerDraft } from './composerDrafts';
import { insertAtTrigger, type ComposerTrigger } from './composerTrigger';
import { ComposerTriggerPopover, TriggerMenuSearch } from './ComposerTriggerPopover';
import type { TriggerMenuKeyHandler } from './composerTriggerMenus';
import { knownSkillMentions, registerSkillMention } from './knownSkillMentions';
import { mentionMarkup, type MentionItem } from './mentionMarkup';
import { useSystemPromptValues } from './useSystemPromptValues';

export const COMMAND_MENU_EMPTY_TEXT = 'No commands or skills match.';
export const COMMAND_MENU_LABEL = 'Chat actions';
const SEARCH_LABEL = 'Search commands and skills';
const SEARCH_MAX = 100;

export type CommandIconMap = Readonly<Record<string, LucideIcon>>;

const BASE_ICONS: CommandIconMap = { Lightbulb, BookOpen, AppWindow, Bot, Zap, Table2, Plug, CalendarClock, Wand2, ScrollText, Sparkles };
export const PROJECT_COMMAND_ICONS: CommandIconMap = { ...BASE_ICONS, Search, Hammer, Map: MapIcon, HelpCircle };
export const GENERAL_COMMAND_ICONS: CommandIconMap = { ...BASE_ICONS, FolderKanban };


export interface CommandMenuListProps {
  items: readonly MentionItem[];
  query: string;
  onQueryChange: (query: string) => void;
  typedQuery: string;
  iconMap: CommandIconMap;
  fallbackIcon: LucideIcon;
  emptyItemsLabel: string;
  editor: HTMLElement | null;
  keysRef: RefObject<TriggerMenuKeyHandler | null>;
  onChoose: (item: MentionItem) => void;
  onClose: () => void;
}

function CommandItem({ item, displayQuery, iconMap, fallbackIcon }: { item: MentionItem; displayQuery: string; iconMap: CommandIconMap; fallbackIcon: LucideIcon }) {
  const iconName = typeof item.metadata?.icon === 'string' ? item.metadata.icon : '';
  const Icon = iconMap[iconName] ?? fallbackIcon;
  const parts = splitQueryMatch(`/${commandItemSearchLabel(item)}`, normalizeCommandQuery(displayQuery));
  const origin = typeof item.metadata?.origin === 'string' ? ORIGIN_BADGES[item.metadata.origin] : undefined;
  return (
    <>
      <Icon aria-hidden="true" className="size-4 shrink-0 text-muted-foreground" />
      <span className="shrink-0 font-medium">
        {parts.before}
        {parts.match !== '' ? <strong className="font-bold">{parts.match}</strong> : null}
        {parts.after}
      </span>
      {origin !== undefined ? <span className="shrink-0 rounded-sm border border-border px-1 text-[0.65rem] text-muted-foreground">{origin}</span> : null}
      {item.description ? (
        <span className="min-w-0 truncate text-muted-foreground" title={item.description}>
          {`— ${item.description}`}
        </span>
      ) : null}
    </>
  );
}

export function CommandMenuList({ items, query, onQueryChange, typedQuery, iconMap, fallbackIcon, emptyItemsLabel, editor, keysRef, onChoose, onClose }: CommandMenuListProps) {
  const shown = useMemo(() => searchCommandMenu(items, typedQuery, query), [items, typedQuery, query]);
  const displayQuery = query.trim() !== '' ? query.trim() : typedQuery.trim();
  const close = () => {
    onClose();
    editor?.focus({ preventScroll: true });
  };
  const header = (
    <div className="border-b border-border p-1">
      <TriggerMenuSearch label={SEARCH_LABEL} maxLength={SEARCH_MAX} value={query} onChange={onQueryChange} onEscape={close} keysRef={keysRef} className="w-full" />
    </div>
  );
  const footer = (
    <div className="flex gap-3 border-t border-border px-3 py-1.5 text-xs">
      <Link to={SKILLS_SETTINGS_PATH} className="text-primary-ink hover:underline">
        Manage skills
      </Link>
      <Link to={PROMPTS_SETTINGS_PATH} className="text-primary-ink hover:underline">
        Manage prompts
      </Link>
    </div>
  );
  return (
    <ComposerTriggerPopover
      editor={editor}
      keysRef={keysRef}
      items={shown}
      itemKey={(item) => `${item.type}:${item.id}`}
      headingBefore={(item, index) =>
        displayQuery === '' && (index === 0 || commandMenuGroup(shown[index - 1] ?? item) !== commandMenuGroup(item)) ? COMMAND_GROUP_LABELS[commandMenuGroup(item)] : null
      }
      renderItem={(item) => <CommandItem item={item} displayQuery={displayQuery} iconMap={iconMap} fallbackIcon={fallbackIcon} />}
      onChoose={onChoose}
      onClose={onClose}
      ariaLabel={COMMAND_MENU_LABEL}
      emptyText={emptyItemsLabel}
      header={header}
      footer={footer}
      testId="composer-command-menu"
    />
  );
}

export interface ComposerCommandMenuProps {
  commands: readonly CommandDescriptor[];
  promptContext: PromptContextSlot | undefined;
  iconMap: CommandIconMap;
  fallbackIcon: LucideIcon;
  emptyItemsLabel: string;
  trigger: ComposerTrigger;
  editor: HTMLElement | null;
  keysRef: RefObject<TriggerMenuKeyHandler | null>;
  draftSlot: string | null;
  onClose: () => void;
  onAskVariables: (question: PromptQuestion) => void;
}

export function ComposerCommandMenu({
  commands,
  promptContext,
  iconMap,
  fallbackIcon,
  emptyItemsLabel,
  trigger,
  editor,
  keysRef,
  draftSlot,
  onClose,
  onAskVariables,
}: ComposerCommandMenuProps) {
  const composer = useComposerRuntime();
  const navigate = useNavigate();
  const { skills } = useInvocableSkills();
  const { prompts, orgPrompts } = usePrompts();
  const systemValues = useSystemPromptValues(promptContext?.projectName ?? null);
  const [query, setQuery] = useState('');
  const items = useMemo(
    () => [...commandMenuItems(commands), ...skillMenuItems(skills), ...promptCommandItems(prompts, orgPrompts)],
    [commands, skills, prompts, orgPrompts],
  );

  const choose = useCallback(
    (item: MentionItem) => {
      const token = mentionMarkup.serialize(item);
      let text = insertAtTrigger(composer.getState().text, trigger, token);
      setQuery('');
      onClose();
      if (item.type === 'skill') {
        const skillToken = registerSkillMention({ id: item.id, name: item.label });
        text = removeOtherSkillMentions(text, skillToken, knownSkillMentions);
      } else if (item.type === 'prompt') {
        const body = findPromptBody(item.id, prompts, orgPrompts);
        if (body !== null) {
          const values = systemValues();
          const plan = planPromptInsertion(body, values);
          if (plan.mode === 'direct') text = replaceComposerToken(text, token, plan.text);
          else onAskVariables({ token, name: item.label, body, asked: plan.asked, systemValues: values });
        }
      } else if (item.type === 'command' && item.id === SKILLS_COMMAND_ID) {
        text = removeCommandToken(text, item);
        composer.setText(text);
        if (text === '' && draftSlot !== null) lockComposerDraft(draftSlot);
        void navigate(SKILLS_SETTINGS_PATH);
        return;
      }
      composer.setText(text);
    },
    [composer, draftSlot, navigate, onAskVariables, onClose, orgPrompts, prompts, systemValues, trigger],
  );

  return (
    <CommandMenuList
      items={items}
      query={query}
      onQueryChange={setQuery}
      typedQuery={trigger.query}
      iconMap={iconMap}
      fallbackIcon={fallbackIcon}
      emptyItemsLabel={emptyItemsLabel}
      editor={editor}
      keysRef={keysRef}
      onChoose={choose}
      onClose={onClose}
    />
  );
}

export type SlashMenuProps = Omit<ComposerCommandMenuProps, 'commands' | 'iconMap' | 'fallbackIcon' | 'emptyItemsLabel'>;

export function ProjectSlashMenu({ showAgentCommand = true, ...props }: SlashMenuProps & { showAgentCommand?: boolean }) {
  const commands = useMemo(() => projectComposerCommands(showAgentCommand), [showAgentCommand]);
  return <ComposerCommandMenu {...props} commands={commands} iconMap={PROJECT_COMMAND_ICONS} fallbackIcon={Sparkles} emptyItemsLabel={COMMAND_MENU_EMPTY_TEXT} />;
}

export function GeneralSlashMenu(props: SlashMenuProps) {
  const commands = useMemo(() => generalComposerCommands(), []);
  return <ComposerCommandMenu {...props} commands={commands} iconMap={GENERAL_COMMAND_ICONS} fallbackIcon={Sparkles} emptyItemsLabel={COMMAND_MENU_EMPTY_TEXT} />;
}
