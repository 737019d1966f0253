// The project's shared memory, standing in until the memory dialog is built: while open, a dialog
// that shows only its close button; Escape, the backdrop and its close button close it through onOpenChange.
import { Button, DialogSurface, SurfacePlaceholder, useModalDialog } from '../../platform';

export interface ProjectMemoryPanelProps {
  projectId: string;
  /** The chat it is opened from; none from the project overview. */
  chatId: string | null;
  canManage: boolean;
  open: boolean;
  onOpenChange: (open: boolean) => void;
}

export function ProjectMemoryPanel({ projectId, chatId, open, onOpenChange }: ProjectMemoryPanelProps) {
  const dialogRef = useModalDialog(open);
  if (!open) return null;
  return (
    <DialogSurface ref={dialogRef} size="wide" data-testid="project-memory-panel" aria-label="Project memory" onDismiss={() => onOpenChange(false)}>
      <SurfacePlaceholder name="ProjectMemoryPanel" detail={`${projectId}:${chatId ?? 'no-chat'}`} />
      <div className="flex justify-end p-4">
        <Button type="button" variant="outline" onClick={() => onOpenChange(false)}>
          Close project memory
        </Button>
      </div>
    </DialogSurface>
  );
}
