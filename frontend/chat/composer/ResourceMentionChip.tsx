// The chip of a resource token: an icon by type, the label cut to the chip's width and, in a
// composer, a button that removes it without taking the focus from the editor.
import { AppWindow, Bot, Database, FileText, Folder, Workflow, X, type LucideIcon } from 'lucide-react';
import type { MouseEvent } from 'react';
import { FOCUS_RING_CLASSES, mergeClassNames } from '../../platform';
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
        'mx-0.5 inline-flex max-w-56 items-center gap-1 rounded-pill border border-border bg-secondary py-0.5 pr-1 pl-1.5 align-baseline text-xs leading-4 font-medium text-secondary-foreground',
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
          className={mergeClassNames('rounded-pill p-0.5 text-muted-foreground hover:bg-secondary-hover hover:text-foreground', FOCUS_RING_CLASSES)}
        >
          <X aria-hidden="true" className="size-3" />
        </button>
      ) : null}
    </span>
  );
}
