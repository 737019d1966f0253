// The chip of a token in the composer, by the token's type: a command with its icon, a skill as
// "/name" (with its argument hint while it is the last thing written), a resource with a remove
// button, and any other type as a plain chip.
import { AppWindow, ListChecks, Plug, SquareSlash, Workflow, type LucideIcon } from 'lucide-react';
import { mergeClassNames } from '../../platform';
import { useComposerState } from '../runtime/ChatRuntimeProvider';
import type { DirectiveChipProps } from './ComposerTokenNode';
import { useSkillArgumentHint } from './invocableSkills';
import { isResourceMentionType } from './mentionMarkup';
import { ResourceMentionChip } from './ResourceMentionChip';

const COMMAND_ICONS: Readonly<Record<string, LucideIcon>> = {
  plan: ListChecks,
  app: AppWindow,
  automation: Workflow,
  integration: Plug,
};

const CHIP_CLASSES = 'mx-0.5 inline-flex items-center gap-1 rounded-pill px-2 py-0.5 align-baseline text-xs leading-4 font-medium';

export function CommandChip({ id, label, className }: { id: string; label: string; className?: string }) {
  const Icon = COMMAND_ICONS[id] ?? SquareSlash;
  return (
    <span data-slot="command-chip" className={mergeClassNames(CHIP_CLASSES, 'bg-primary-tint text-primary-ink', className)}>
      <Icon aria-hidden="true" className="size-3 shrink-0" />
      {label}
    </span>
  );
}

export function PlainMentionChip({ label, className }: { label: string; className?: string }) {
  return <span data-slot="mention-chip" className={mergeClassNames(CHIP_CLASSES, 'bg-secondary text-secondary-foreground', className)}>{label}</span>;
}

function SkillChip({ id, label, token }: DirectiveChipProps) {
  const hint = useSkillArgumentHint(id);
  const isLast = useComposerState((state) => state.text.trimEnd().endsWith(token));
  return (
    <>
      <span data-slot="skill-chip" className={mergeClassNames(CHIP_CLASSES, 'bg-primary-tint text-primary-ink')}>
        /{label}
      </span>
      {hint !== undefined && isLast ? (
        <span data-slot="skill-argument-hint" aria-hidden="true" className="ml-1 text-muted-foreground select-none">
          {hint}
        </span>
      ) : null}
    </>
  );
}

/** Renders a token chip inside the composer's editor. */
export function ComposerDirectiveChip(props: DirectiveChipProps) {
  const { id, type, label } = props;
  if (type === 'command') return <CommandChip id={id} label={label} />;
  if (type === 'skill') return <SkillChip {...props} />;
  if (isResourceMentionType(type)) return <ResourceMentionChip id={id} type={type} label={label} isRemovable />;
  return <PlainMentionChip label={label} />;
}

export const renderComposerDirectiveChip = (props: DirectiveChipProps) => <ComposerDirectiveChip {...props} />;
