// What a cloning project shows of its clone: the sidebar's progress line, the banner of the
// project's pages, and their "Retry", "Retry load" and "Discard" buttons.
import { AlertTriangle, Loader2 } from 'lucide-react';
import { useEffect, useState, type ReactElement } from 'react';
import { useNavigate } from 'react-router';
import { useTexts } from '../../platform/i18n';
import { ROUTE_PATHS } from '../../platform/routing';
import {
  Alert,
  AlertDescription,
  AlertTitle,
  Button,
  mergeClassNames,
  toast,
  Tooltip,
  TooltipContent,
  TooltipProvider,
  TooltipTrigger,
} from '../../platform/ui';
import { cloneFailureText, cloneIssueLines, cloneMissingFileCount, cloneStageLabel, type CloneStatus } from './cloneStatus';
import { discardClone, refreshCloneStatus, rememberCloneName, retryClone, useCloneStatus } from './cloneStore';
import { useProjects } from './ProjectsContext';

/** Runs one clone action at a time; a failure shows "Could not clone" and the store keeps its state. */
export function useCloneActionRunner(): { pending: boolean; run: (action: () => Promise<unknown>) => Promise<void> } {
  const { t } = useTexts('projects');
  const [pending, setPending] = useState(false);
  const run = async (action: () => Promise<unknown>) => {
    setPending(true);
    try {
      await action();
    } catch {
      toast.error(t('cloneFill.failed'));
    } finally {
      setPending(false);
    }
  };
  return { pending, run };
}

const Separator = () => (
  <span aria-hidden="true" className="text-muted-foreground">
    ·
  </span>
);

const TEXT_BUTTON_CLASSES = 'h-auto px-1 py-0 text-xs';

export function CloneRetryLoadButton({ projectId }: { projectId: string }) {
  const { t } = useTexts('projects');
  const { pending, run } = useCloneActionRunner();
  return (
    <>
      <Separator />
      <Button type="button" variant="link" className={TEXT_BUTTON_CLASSES} disabled={pending} onClick={() => void run(() => retryClone(projectId))}>
        {t('cloneFill.retryLoad')}
      </Button>
    </>
  );
}

export interface CloneFailureActionsProps {
  projectId: string;
  retryable: boolean;
  onDiscarded?: () => void;
}

export function CloneFailureActions({ projectId, retryable, onDiscarded }: CloneFailureActionsProps) {
  const { t } = useTexts('projects');
  const { removeProject } = useProjects();
  const { pending, run } = useCloneActionRunner();
  const discard = async () => {
    await discardClone(projectId);
    removeProject(projectId);
    onDiscarded?.();
  };
  return (
    <>
      {retryable && (
        <>
          <Separator />
          <Button type="button" variant="link" className={TEXT_BUTTON_CLASSES} disabled={pending} onClick={() => void run(() => retryClone(projectId))}>
            {t('cloneFill.retry')}
          </Button>
        </>
      )}
      <Separator />
      <Button type="button" variant="link" className={TEXT_BUTTON_CLASSES} disabled={pending} onClick={() => void run(discard)}>
        {t('cloneFill.discard')}
      </Button>
    </>
  );
}

function WithTooltip({ lines, children }: { lines: readonly string[]; children: ReactElement }) {
  if (lines.length === 0) return children;
  return (
    <TooltipProvider delayDuration={300}>
      <Tooltip>
        <TooltipTrigger asChild>{children}</TooltipTrigger>
        <TooltipContent>
          {lines.map((line, index) => (
            <div key={index}>{line}</div>
          ))}
        </TooltipContent>
      </Tooltip>
    </TooltipProvider>
  );
}

export interface CloneFillStatusProps {
  projectId: string;
  status: CloneStatus;
  onDiscarded?: () => void;
  /** One line beside a title (a header bar) instead of a banner. */
  inline?: boolean;
}

/** The banner of a cloning project: missing data, the failure, or the progress. */
export function CloneFillStatus({ projectId, status, onDiscarded, inline = false }: CloneFillStatusProps) {
  const { t } = useTexts('projects');
  if (inline && (status.phase === 'complete' || status.phase === 'failed')) {
    const failed = status.phase === 'failed';
    const lines = failed ? [cloneFailureText(t, status)] : cloneIssueLines(t, status);
    return (
      <span role={failed ? 'alert' : 'status'} data-testid="clone-fill-status" className="flex shrink-0 items-center gap-1 text-xs">
        <WithTooltip lines={lines}>
          <span tabIndex={0} className={failed ? 'flex items-center gap-1 text-destructive' : 'text-muted-foreground'}>
            {failed && <AlertTriangle aria-hidden="true" className="size-3.5" />}
            {failed ? t('cloneFill.failed') : t('cloneFill.missingFiles', { count: cloneMissingFileCount(status) })}
          </span>
        </WithTooltip>
        {failed ? (
          <CloneFailureActions projectId={projectId} retryable={status.error?.retryable !== false} onDiscarded={onDiscarded} />
        ) : (
          <CloneRetryLoadButton projectId={projectId} />
        )}
      </span>
    );
  }
  if (status.phase === 'complete') {
    return (
      <Alert data-testid="clone-fill-status" className="text-sm">
        <AlertTitle className="flex flex-wrap items-center gap-1">
          {t('cloneFill.missingFiles', { count: cloneMissingFileCount(status) })}
          <CloneRetryLoadButton projectId={projectId} />
        </AlertTitle>
        <AlertDescription>
          <ul>
            {cloneIssueLines(t, status).map((line, index) => (
              <li key={index}>{line}</li>
            ))}
          </ul>
        </AlertDescription>
      </Alert>
    );
  }
  if (status.phase === 'failed') {
    return (
      <Alert variant="destructive" data-testid="clone-fill-status" className="text-sm">
        <AlertTriangle aria-hidden="true" />
        <AlertTitle>{t('cloneFill.failed')}</AlertTitle>
        <AlertDescription className="flex flex-wrap items-center gap-1">
          <span>{cloneFailureText(t, status)}</span>
          <CloneFailureActions projectId={projectId} retryable={status.error?.retryable !== false} onDiscarded={onDiscarded} />
        </AlertDescription>
      </Alert>
    );
  }
  const filling = status.phase === 'filling';
  const stageLabel = cloneStageLabel(t, status);
  const lines = [
    ...(filling ? [] : [stageLabel]),
    ...status.inputs.map((input) => t('cloneFill.input', { name: input.name, done: input.done, total: input.total })),
    ...(status.editable ? [] : [t('cloneFill.locked')]),
  ];
  return (
    <WithTooltip lines={lines}>
      <p role="status" data-testid="clone-fill-status" tabIndex={0} className={mergeClassNames('flex w-fit shrink-0 items-center gap-2 rounded-sm text-muted-foreground', inline ? 'text-xs' : 'text-sm')}>
        <Loader2 aria-hidden="true" className={inline ? 'size-3.5 animate-spin' : 'size-4 animate-spin'} />
        {filling ? t('cloneFill.filling') : stageLabel}
      </p>
    </WithTooltip>
  );
}

/** The clone banner of a project's page: fetched on each project, shown while the store has a status. */
export function ProjectCloneStatus({ projectId, inline = false }: { projectId: string; inline?: boolean }) {
  const status = useCloneStatus(projectId);
  const navigate = useNavigate();
  useEffect(() => {
    void refreshCloneStatus(projectId);
  }, [projectId]);
  if (status === null) return null;
  return <CloneFillStatus projectId={projectId} status={status} inline={inline} onDiscarded={() => void navigate(ROUTE_PATHS.projects)} />;
}

export interface SidebarCloneProgressProps {
  projectId: string;
  projectName?: string;
  /** The project's summary says its clone is not done; the progress is fetched when the store has none. */
  cloning: boolean;
  onDiscarded?: () => void;
}

/** The clone's line under a project of the sidebar. */
export function SidebarCloneProgress({ projectId, projectName, cloning, onDiscarded }: SidebarCloneProgressProps) {
  const { t } = useTexts('projects');
  const status = useCloneStatus(projectId);
  const hasStatus = status !== null;
  useEffect(() => {
    if (projectName) rememberCloneName(projectId, projectName);
  }, [projectId, projectName]);
  useEffect(() => {
    if (cloning && !hasStatus) void refreshCloneStatus(projectId);
    // Once per change of the project and its summary, not when the store changes.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [projectId, cloning]);
  if (status === null) return null;
  if (status.phase === 'complete') {
    return (
      <div className="flex items-center gap-1 text-xs">
        <WithTooltip lines={cloneIssueLines(t, status)}>
          <Button type="button" variant="link" className={TEXT_BUTTON_CLASSES}>
            {t('cloneFill.missingData')}
          </Button>
        </WithTooltip>
        <CloneRetryLoadButton projectId={projectId} />
      </div>
    );
  }
  if (status.phase === 'failed') {
    return (
      <div className="flex items-center gap-1 text-xs">
        <WithTooltip lines={[cloneFailureText(t, status)]}>
          <Button type="button" variant="link" className={`${TEXT_BUTTON_CLASSES} text-destructive`}>
            {t('cloneFill.failed')}
          </Button>
        </WithTooltip>
        <CloneFailureActions projectId={projectId} retryable={status.error?.retryable !== false} onDiscarded={onDiscarded} />
      </div>
    );
  }
  const label = cloneStageLabel(t, status);
  return (
    <span title={label} className="block truncate text-xs text-muted-foreground">
      {label}
    </span>
  );
}
