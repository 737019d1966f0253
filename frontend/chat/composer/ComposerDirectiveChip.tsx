// The chips of tokens in a sent message, in React: a command with its icon and any other type as a
// plain chip. (Inside the composer's editor the chips are plain DOM, `composerChipElements`.)
import { AppWindow, ListChecks, Plug, SquareSlash, Workflow, type LucideIcon } from 'lucide-react';
import { mergeClassNames } from '../../platform/ui';
import { COMMAND_CHIP_CLASSES, PLAIN_CHIP_CLASSES } from './composerChipElements';

const COMMAND_ICONS: Readonly<Record<string, LucideIcon>> = {
  plan: ListChecks,
  app: AppWindow,
  automation: Workflow,
  integration: Plug,
};

export function CommandChip({ id, label, className }: { id: string; label: string; className?: string }) {
  const Icon = COMMAND_ICONS[id] ?? SquareSlash;
  return (
    <span data-slot="command-chip" className={mergeClassNames(COMMAND_CHIP_CLASSES, className)}>
      <Icon aria-hidden="true" className="size-3 shrink-0" />
      {label}
    </span>
  );
}

export function PlainMentionChip({ label, className }: { label: string; className?: string }) {
  return <span data-slot="mention-chip" className={mergeClassNames(PLAIN_CHIP_CLASSES, className)}>{label}</span>;
}
