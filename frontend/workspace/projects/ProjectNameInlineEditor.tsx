// Renames a project in place: a button showing the name opens an input over it; Enter or leaving
// the input saves, Escape puts the name back and sends nothing.
import { Pencil } from 'lucide-react';
import { useLayoutEffect, useRef, useState, type KeyboardEvent, type ReactNode } from 'react';
import { useTexts } from '../../platform/i18n';
import { FOCUS_RING_CLASSES, Input, mergeClassNames, toast } from '../../platform/ui';
import { collapseLineBreaks } from './projectLabels';
import { updateProject } from './projectsClient';

export interface ProjectNameInlineEditorProps {
  projectId: string;
  name: string;
  /** What the button shows (the name as the page draws it). */
  displayName: ReactNode;
  /** After a successful rename, with the new name. */
  onSaved: (name: string) => unknown;
}

/** The input's width in characters: the edited name and one more, from 6 to 36. */
export function inlineNameWidth(editedName: string): number {
  return Math.max(6, Math.min(editedName.length + 1, 36));
}

type Phase = 'showing' | 'editing' | 'saving';

export function ProjectNameInlineEditor({ projectId, name, displayName, onSaved }: ProjectNameInlineEditorProps) {
  const { t } = useTexts('projects');
  const [phase, setPhase] = useState<Phase>('showing');
  const [editedName, setEditedName] = useState(name);
  const input = useRef<HTMLInputElement>(null);
  const button = useRef<HTMLButtonElement>(null);
  // Set by Escape: the blur that follows the input's closing must commit nothing.
  const cancelled = useRef(false);
  const saving = useRef(false);

  useLayoutEffect(() => {
    if (phase !== 'editing' || document.activeElement === input.current) return;
    input.current?.focus();
    input.current?.select();
  }, [phase]);

  const open = () => {
    cancelled.current = false;
    setEditedName(name);
    setPhase('editing');
  };
  const cancel = () => {
    if (saving.current) return;
    cancelled.current = true;
    setPhase('showing');
    requestAnimationFrame(() => button.current?.focus());
  };
  const commit = async () => {
    if (saving.current || cancelled.current || phase === 'showing') return;
    const trimmed = editedName.trim();
    if (trimmed === '') {
      toast.error(t('rename.empty'));
      return;
    }
    if (trimmed === name) {
      setPhase('showing');
      return;
    }
    saving.current = true;
    setPhase('saving');
    try {
      await updateProject(projectId, { name: trimmed });
    } catch {
      saving.current = false;
      setPhase('editing');
      toast.error(t('rename.failed'), t('rename.failedDescription'));
      return;
    }
    try {
      await onSaved(trimmed);
    } finally {
      saving.current = false;
    }
    setPhase('showing');
    toast.success(t('rename.saved'));
  };
  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.nativeEvent.isComposing) return;
    if (event.key === 'Enter') {
      event.preventDefault();
      void commit();
    } else if (event.key === 'Escape') {
      event.preventDefault();
      cancel();
    }
  };

  if (phase === 'showing') {
    return (
      <button
        ref={button}
        type="button"
        aria-label={t('rename.edit', { name })}
        onClick={open}
        data-slot="project-name-button"
        className={mergeClassNames(
          'group inline-flex min-w-0 cursor-text items-center gap-1.5 rounded-sm px-1 text-left hover:bg-secondary-hover',
          FOCUS_RING_CLASSES,
        )}
      >
        <span className="min-w-0 truncate">{displayName}</span>
        <Pencil className="size-3.5 shrink-0 text-muted-foreground opacity-0 group-hover:opacity-100 group-focus-visible:opacity-100" aria-hidden="true" />
      </button>
    );
  }
  return (
    <Input
      ref={input}
      aria-label={t('fields.name')}
      value={editedName}
      readOnly={phase === 'saving'}
      aria-busy={phase === 'saving'}
      onChange={(event) => setEditedName(collapseLineBreaks(event.target.value))}
      onKeyDown={onKeyDown}
      onBlur={() => void commit()}
      style={{ width: `${String(inlineNameWidth(editedName))}ch` }}
      data-slot="project-name-input"
      className="h-8 w-auto px-1.5 py-0 font-[inherit] text-[length:inherit]"
    />
  );
}
