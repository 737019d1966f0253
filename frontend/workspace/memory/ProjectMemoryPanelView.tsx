// A project's shared memory: a form to save an entry, the active entries (corrected and forgotten
// in the memory list) and the agent's proposals waiting for a confirmation. One action at a time;
// each success reloads the proposals and the list. The content is keyed by project and chat, so
// another chat of the project starts afresh.
import { ChevronDown } from 'lucide-react';
import { useEffect, useId, useRef, useState } from 'react';
import { useResource } from '../../platform/cache';
import { useTexts } from '../../platform/i18n';
import { Alert, AlertDescription, Button, DialogCloseButton, DialogSurface, Label, Textarea, useModalDialog } from '../../platform/ui';
import { MAX_MEMORY_LENGTH, MemoryManagerList } from './MemoryManagerList';
import { decideMemoryProposal, projectMemoriesEndpoint, saveProjectMemory } from './memoryClient';
import { MEMORY_PROPOSALS, panelError, type PanelError } from './memoryProposals';

export interface ProjectMemoryPanelProps {
  projectId: string;
  /** The chat it is opened from; none from the project overview. */
  chatId: string | null;
  canManage: boolean;
  open: boolean;
  onOpenChange: (open: boolean) => void;
}

function PanelContent({ projectId, canManage }: { projectId: string; canManage: boolean }) {
  const { t } = useTexts('panels');
  const fieldId = useId();
  const [content, setContent] = useState('');
  const [actionError, setActionError] = useState<PanelError | null>(null);
  const [running, setRunning] = useState<string | null>(null);
  const [refreshes, setRefreshes] = useState(0);
  const [pendingOpen, setPendingOpen] = useState(true);
  const action = useRef<AbortController | null>(null);
  // The proposals shown are those of the latest read: none while one runs.
  const { state: read, reload: reloadProposals } = useResource(MEMORY_PROPOSALS, canManage ? projectId : null, { startsUnknown: true });
  const latestRead = read.status === 'ready' && !read.refreshing ? read.data : null;
  const proposals = latestRead !== null && 'proposals' in latestRead ? latestRead.proposals : null;
  const readError = latestRead !== null && 'error' in latestRead ? latestRead.error : read.status === 'error' ? { key: 'loadFailed' as const } : null;
  const error = actionError ?? readError;

  useEffect(() => () => action.current?.abort(), []);

  const run = async (name: string, send: (signal: AbortSignal) => Promise<void>, onSuccess?: () => void) => {
    if (!canManage || action.current !== null) return;
    const controller = new AbortController();
    action.current = controller;
    setRunning(name);
    setActionError(null);
    try {
      await send(controller.signal);
      if (controller.signal.aborted) return;
      onSuccess?.();
      setRefreshes((count) => count + 1);
      void reloadProposals();
    } catch (failure) {
      if (!controller.signal.aborted) setActionError(panelError(failure, 'saveRefused', 'saveFailed'));
    } finally {
      if (action.current === controller) {
        action.current = null;
        setRunning(null);
      }
    }
  };

  const trimmed = content.trim();
  const saving = running === 'save';
  const errorText = error === null ? null : 'key' in error ? t(`memory.${error.key}`) : error.text;

  return (
    <div className="flex flex-col gap-4">
      <p className="text-muted-foreground">{t('memory.note')}</p>
      {errorText === null ? null : (
        <Alert variant="destructive" data-testid="project-memory-error">
          <AlertDescription>{errorText}</AlertDescription>
        </Alert>
      )}
      {canManage ? (
        <form
          className="flex flex-col gap-2"
          onSubmit={(event) => {
            event.preventDefault();
            if (trimmed !== '') void run('save', (signal) => saveProjectMemory(projectId, trimmed, signal), () => setContent(''));
          }}
        >
          <Label htmlFor={fieldId}>{t('memory.contentLabel')}</Label>
          <Textarea
            id={fieldId}
            required
            rows={3}
            maxLength={MAX_MEMORY_LENGTH}
            value={content}
            data-testid="project-memory-content"
            onChange={(event) => setContent(event.target.value)}
          />
          <Button
            type="submit"
            className="self-end"
            disabled={saving || trimmed === ''}
            title={saving ? t('memory.savingTooltip') : trimmed === '' ? t('memory.emptyTooltip') : undefined}
            data-testid="project-memory-save"
          >
            {saving ? t('memory.saving') : t('memory.save')}
          </Button>
        </form>
      ) : (
        <p className="text-muted-foreground">{t('memory.readOnly')}</p>
      )}
      <section className="flex flex-col gap-2">
        <h3 className="font-medium">{t('memory.activeHeading')}</h3>
        <MemoryManagerList key={refreshes} endpoint={projectMemoriesEndpoint(projectId)} id="project-memory-list" emptyMessage={t('memory.empty')} canManage={canManage} />
      </section>
      {canManage ? (
        <section className="flex flex-col gap-2 border-t border-border pt-3" data-testid="project-memory-pending">
          <button
            type="button"
            aria-expanded={pendingOpen}
            className="flex items-center gap-1 self-start font-medium"
            onClick={() => setPendingOpen((isOpen) => !isOpen)}
          >
            <ChevronDown aria-hidden className={pendingOpen ? 'size-4' : 'size-4 -rotate-90'} />
            {proposals === null ? t('memory.pendingHeading') : t('memory.pendingHeadingCount', { count: proposals.length })}
          </button>
          {pendingOpen ? (
            <>
              <p className="text-xs text-muted-foreground">{t('memory.pendingNote')}</p>
              {proposals === null && error === null ? <p className="text-muted-foreground">{t('memory.pendingLoading')}</p> : null}
              {proposals?.length === 0 ? <p className="text-muted-foreground">{t('memory.pendingEmpty')}</p> : null}
              {proposals !== null && proposals.length > 0 ? (
                <ul className="flex flex-col gap-2">
                  {proposals.map((proposal) => (
                    <li key={proposal.id} data-testid="project-memory-proposal" className="flex flex-col gap-2 rounded-md border border-border p-3">
                      <p className="break-words whitespace-pre-wrap">{proposal.content}</p>
                      <div className="flex justify-end gap-2">
                        <Button
                          type="button"
                          variant="outline"
                          size="sm"
                          disabled={running !== null}
                          onClick={() => void run(`reject:${proposal.id}`, (signal) => decideMemoryProposal(projectId, proposal, 'reject', signal))}
                        >
                          {t('memory.reject')}
                        </Button>
                        <Button
                          type="button"
                          size="sm"
                          disabled={running !== null}
                          onClick={() => void run(`confirm:${proposal.id}`, (signal) => decideMemoryProposal(projectId, proposal, 'confirm', signal))}
                        >
                          {t('memory.confirm')}
                        </Button>
                      </div>
                    </li>
                  ))}
                </ul>
              ) : null}
            </>
          ) : null}
        </section>
      ) : null}
    </div>
  );
}

export function ProjectMemoryPanel({ projectId, chatId, canManage, open, onOpenChange }: ProjectMemoryPanelProps) {
  const { t } = useTexts('panels');
  const dialogRef = useModalDialog(open);
  const titleId = useId();
  return (
    <DialogSurface ref={dialogRef} size="wide" aria-labelledby={titleId} data-testid="project-memory-panel" onDismiss={() => onOpenChange(false)}>
      {open ? (
        <div className="flex flex-col gap-(--modal-space)">
          <h2 id={titleId} className="pr-(--modal-close-clearance) text-base leading-5 font-medium">
            {t('memory.title')}
          </h2>
          <DialogCloseButton type="button" aria-label={t('memory.close')} onClick={() => onOpenChange(false)} />
          <PanelContent key={`${projectId}:${chatId ?? 'no-chat'}`} projectId={projectId} canManage={canManage} />
        </div>
      ) : null}
    </DialogSurface>
  );
}
