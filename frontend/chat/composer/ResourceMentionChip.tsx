// The chip of a resource token in React: an icon by type, the label cut to the chip's width and,
// when removable, a button that removes it without taking the focus from an editor. (Inside the
// composer's editor the chip is plain DOM, `composerChipElements`.)
import { AppWindow, Bot, Database, FileText, Folder, Workflow, X, type LucideIcon } from 'lucide-react';
import type { MouseEvent } from 'react';
import { mergeClassNames } from '../../platform/ui';
import { RESOURCE_CHIP_CLASSES, RESOURCE_CHIP_REMOVE_CLASSES } from './composerChipElements';
import { requestResourceMentionRemoval } from './resourceMentionEvents';

const RESOURCE_ICONS: Readonly<Record<string, LucideIcon>> = {
  automation: Workflow,
  app: AppWindow,
  agent: Bot,
  document: FileText,
  source: Database,
};

export interface ResourceMentionChipProps {
  id: string;
  type: string;
  label: string;
  isRemovable: boolean;
  onRemove?: () => void;
  className?: string;
}

const keepEditorFocus = (event: MouseEvent) => event.preventDefault();

export function ResourceMentionChip({ id, type, label, isRemovable, onRemove, className }: ResourceMentionChipProps) {
  const Icon = RESOURCE_ICONS[type] ?? Folder;
  return (
    <span
      data-slot="resource-mention-chip"
      data-mention-type={type}
      title={label}
      className={mergeClassNames(
        RESOURCE_CHIP_CLASSES,
        !isRemovable && 'pr-2',
        className,
      )}
    >
      <Icon aria-hidden="true" className="size-3 shrink-0 text-muted-foreground" />
      <span className="min-w-0 truncate">{label}</span>
      {isRemovable ? (
        <button
          type="button"
          aria-label={`Remove ${label} from message context`}
          onMouseDown={keepEditorFocus}
          onClick={() => (onRemove ? onRemove() : requestResourceMentionRemoval({ id, type }))}
          className={RESOURCE_CHIP_REMOVE_CLASSES}
        >
          <X aria-hidden="true" className="size-3" />
        </button>
      ) : null}
    </span>
  );
}
