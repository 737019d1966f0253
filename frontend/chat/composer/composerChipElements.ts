// The chips of tokens inside the composer's editor, built as plain DOM (the editor creates them
// outside React). They look like the React chips of sent messages and share their classes.
import { AppWindow, Bot, createElement, Database, FileText, Folder, ListChecks, Plug, SquareSlash, Workflow, X, type IconNode } from 'lucide';
import { FOCUS_RING_CLASSES, mergeClassNames } from '../../platform/ui';
import type { ComposerToken, DirectiveChipRenderer } from './ComposerTokenNode';
import { isResourceMentionType } from './mentionMarkup';
import { requestResourceMentionRemoval } from './resourceMentionEvents';

export const CHIP_CLASSES = 'mx-0.5 inline-flex items-center gap-1 rounded-pill px-2 py-0.5 align-baseline text-xs leading-4 font-medium';
export const COMMAND_CHIP_CLASSES = mergeClassNames(CHIP_CLASSES, 'bg-primary-tint text-primary-ink');
export const PLAIN_CHIP_CLASSES = mergeClassNames(CHIP_CLASSES, 'bg-secondary text-secondary-foreground');
export const RESOURCE_CHIP_CLASSES =
  'mx-0.5 inline-flex max-w-56 items-center gap-1 rounded-pill border border-border bg-secondary py-0.5 pr-1 pl-1.5 align-baseline text-xs leading-4 font-medium text-secondary-foreground';
export const RESOURCE_CHIP_REMOVE_CLASSES = mergeClassNames(
  'rounded-pill p-0.5 text-muted-foreground hover:bg-secondary-hover hover:text-foreground',
  FOCUS_RING_CLASSES,
);
export const SKILL_HINT_SLOT = 'skill-argument-hint';

const COMMAND_ICONS: Readonly<Record<string, IconNode>> = { plan: ListChecks, app: AppWindow, automation: Workflow, integration: Plug };
const RESOURCE_ICONS: Readonly<Record<string, IconNode>> = { automation: Workflow, app: AppWindow, agent: Bot, document: FileText, source: Database };

// Each icon is built once and copied: a draft can hold hundreds of chips.
const iconTemplates = new WeakMap<IconNode, Map<string, SVGElement>>();

function icon(node: IconNode, className: string): Node {
  let byClass = iconTemplates.get(node);
  if (byClass === undefined) {
    byClass = new Map();
    iconTemplates.set(node, byClass);
  }
  let template = byClass.get(className);
  if (template === undefined) {
    template = createElement(node, { class: className, 'aria-hidden': 'true' });
    byClass.set(className, template);
  }
  return template.cloneNode(true);
}

function span(slot: string | null, className: string, ...children: (Node | string)[]): HTMLSpanElement {
  const element = document.createElement('span');
  if (slot !== null) element.setAttribute('data-slot', slot);
  element.className = className;
  element.append(...children);
  return element;
}

function resourceChip({ id, type, label }: ComposerToken): HTMLElement {
  const remove = document.createElement('button');
  remove.type = 'button';
  remove.setAttribute('aria-label', `Remove ${label} from message context`);
  remove.className = RESOURCE_CHIP_REMOVE_CLASSES;
  remove.append(icon(X, 'size-3'));
  // Pressing the button leaves the focus and the selection in the editor.
  remove.addEventListener('mousedown', (event) => event.preventDefault());
  remove.addEventListener('click', () => requestResourceMentionRemoval({ id, type }));
  const typeIcon = icon(RESOURCE_ICONS[type] ?? Folder, 'size-3 shrink-0 text-muted-foreground');
  const chip = span('resource-mention-chip', RESOURCE_CHIP_CLASSES, typeIcon, span(null, 'min-w-0 truncate', label), remove);
  chip.setAttribute('data-mention-type', type);
  chip.title = label;
  return chip;
}

/**
 * A skill's chip, followed by the place of its argument hint, which `showSkillArgumentHints`
 * fills while the skill's token ends the text.
 */
function skillChip({ id, token, label }: ComposerToken): HTMLElement {
  const hint = span(SKILL_HINT_SLOT, 'ml-1 text-muted-foreground select-none');
  hint.setAttribute('aria-hidden', 'true');
  hint.hidden = true;
  hint.dataset.skillId = id;
  hint.dataset.token = token;
  return span(null, '', span('skill-chip', COMMAND_CHIP_CLASSES, `/${label}`), hint);
}

/** The chip of a token in the composer's editor, by the token's type. */
export const renderComposerDirectiveChip: DirectiveChipRenderer = (token) => {
  if (token.type === 'command') return span('command-chip', COMMAND_CHIP_CLASSES, icon(COMMAND_ICONS[token.id] ?? SquareSlash, 'size-3 shrink-0'), token.label);
  if (token.type === 'skill') return skillChip(token);
  if (isResourceMentionType(token.type)) return resourceChip(token);
  return span('mention-chip', PLAIN_CHIP_CLASSES, token.label);
};

/**
 * Shows a skill chip's argument hint while `argumentHint` knows one for the skill and the skill's
 * token is the last thing in `text` (only white space after it); hides every other hint. Answers
 * whether any hint shows.
 */
export function showSkillArgumentHints(root: HTMLElement, text: string, argumentHint: (skillId: string) => string | undefined): boolean {
  const end = text.trimEnd();
  let showsAny = false;
  for (const hint of root.querySelectorAll<HTMLElement>(`[data-slot="${SKILL_HINT_SLOT}"]`)) {
    const known = argumentHint(hint.dataset.skillId ?? '');
    const shown = known !== undefined && end.endsWith(hint.dataset.token ?? '');
    hint.hidden = !shown;
    hint.textContent = shown ? known : '';
    showsAny ||= shown;
  }
  return showsAny;
}
