// The projects page's parts: its header, the cards of active and archived projects, the loading
// skeleton and the empty state.
import { Archive, Blocks, Building2, Database, FileText, FolderKanban, Loader2, Lock, MoreHorizontal, Plus, Table2, Users, Workflow } from 'lucide-react';
import type { ReactNode } from 'react';
import { Link } from 'react-router';
import { useTexts, useUiLanguage } from '../../platform/i18n';
import { routePath } from '../../platform/routing';
import {
  Alert,
  AlertDescription,
  Badge,
  Button,
  DropdownMenu,
  DropdownMenuContent,
  DropdownMenuItem,
  DropdownMenuSeparator,
  DropdownMenuTrigger,
  FOCUS_RING_CLASSES,
  mergeClassNames,
  ProjectIcon,
  Skeleton,
} from '../../platform/ui';
import { ownAccessSourcesLabel, projectCreatorLabel, projectMemberCount } from '../projects/projectLabels';
import type { Project } from '../projects/projectRecords';
import { useCloneProjectAction } from '../projects/useCloneProjectAction';
import { useDialogMenuFocus } from './useDialogMenuFocus';

export function ProjectsHeader({ count }: { count: number | null }) {
  const { t } = useTexts('projects');
  return (
    <div className="flex flex-col gap-1">
      <div className="flex items-center gap-2">
        <h1 className="text-2xl font-semibold tracking-tight">{t('title')}</h1>
        {count !== null && (
          <Badge aria-label={t('countBadge', { count })} data-testid="projects-count">
            {count}
          </Badge>
        )}
      </div>
      <p className="text-sm text-muted-foreground">{t('descriptionNoAgents')}</p>
    </div>
  );
}

export function ProjectsSkeleton({ label }: { label?: string }) {
  const { t } = useTexts('projects');
  return (
    <section aria-busy="true" aria-label={label ?? t('loading.projects')} className="grid grid-cols-1 gap-4 md:grid-cols-2 xl:grid-cols-3">
      {Array.from({ length: 6 }, (_, index) => (
        <div key={index} className="flex h-40 flex-col gap-3 rounded-(--card-radius) border bg-card p-4">
          <Skeleton className="h-5 w-2/3" />
          <Skeleton className="h-4 w-1/3" />
          <Skeleton className="mt-auto h-4 w-full" />
        </div>
      ))}
    </section>
  );
}

export function ProjectsEmptyState({ onCreate }: { onCreate: () => void }) {
  const { t } = useTexts('projects');
  return (
    <section className="flex flex-col items-center gap-3 rounded-(--card-radius) border border-dashed px-6 py-14 text-center">
      <FolderKanban aria-hidden="true" className="size-10 text-muted-foreground" />
      <h2 className="text-lg font-medium">{t('empty.title')}</h2>
      <p className="max-w-md text-sm text-muted-foreground">{t('empty.descriptionNoAgents')}</p>
      <Button type="button" onClick={onCreate}>
        <Plus aria-hidden="true" />
        {t('newProject')}
      </Button>
    </section>
  );
}

/** A count the list carries; a missing, non-numeric or negative one is not known. */
const knownCount = (value: number | undefined): number | null => (typeof value === 'number' && Number.isFinite(value) && value >= 0 ? value : null);

/** The project's inventory counts that the list carries; a count it does not carry is not shown. */
function ProjectEntityCounts({ project }: { project: Project }) {
  const { t } = useTexts('projects');
  const entries = [
    { key: 'automations', icon: Workflow, count: knownCount(project.automationCount), label: t('card.entities.automations') },
    { key: 'apps', icon: Blocks, count: knownCount(project.appCount), label: t('card.entities.apps') },
    { key: 'tables', icon: Table2, count: knownCount(project.parameterTableCount), label: t('card.entities.parameterTables') },
    { key: 'documents', icon: FileText, count: knownCount(project.documentCount), label: t('card.entities.documents') },
  ].filter((entry): entry is typeof entry & { count: number } => entry.count !== null);
  if (entries.length === 0) return null;
  return (
    <ul className="flex items-center gap-3 text-xs text-muted-foreground">
      {entries.map(({ key, icon: Icon, count, label }) => (
        <li key={key} title={label} aria-label={t('card.entityCount', { label, count })} className="flex items-center gap-1">
          <Icon aria-hidden="true" className="size-3.5" />
          <span aria-hidden="true">{count}</span>
        </li>
      ))}
    </ul>
  );
}

function ProjectCardFooter({ project, extra }: { project: Project; extra?: ReactNode }) {
  const { t } = useTexts('projects');
  const members = projectMemberCount(project);
  const isPublic = project.visibility === 'organization';
  const VisibilityIcon = isPublic ? Building2 : Lock;
  const visibility = isPublic ? t('card.public') : t('card.private');
  return (
    <div className="flex flex-wrap items-center gap-x-3 gap-y-2 border-t pt-3 text-xs text-muted-foreground">
      <ProjectEntityCounts project={project} />
      <span className="ml-auto flex items-center gap-2">
        {extra}
        <span title={visibility} aria-label={visibility} role="img">
          <VisibilityIcon aria-hidden="true" className="size-3.5" />
        </span>
        <span title={t('card.membersTooltip', { count: members })} className="flex items-center gap-1">
          <Users aria-hidden="true" className="size-3.5" />
          {t('card.members', { count: members })}
        </span>
      </span>
    </div>
  );
}

const CARD_CLASSES = 'relative flex min-w-0 flex-col gap-4 rounded-(--card-radius) border bg-card p-4 text-card-foreground shadow-xs';

function ProjectCardHeader({ project, currentUserId, badge }: { project: Project; currentUserId: string | null; badge?: ReactNode }) {
  const language = useUiLanguage();
  return (
    <div className="flex min-w-0 items-start gap-3 pr-8">
      <span className="flex size-9 shrink-0 items-center justify-center rounded-lg bg-muted">
        <ProjectIcon appearance={project.appearance} className="size-5 text-lg" />
      </span>
      <span className="flex min-w-0 flex-col gap-0.5">
        <span className="flex min-w-0 items-center gap-2">
          <span className="truncate font-medium">{project.name}</span>
          {badge}
        </span>
        <span className="truncate text-xs text-muted-foreground">{projectCreatorLabel(project, currentUserId, language)}</span>
      </span>
    </div>
  );
}

/** The trigger of a project's actions menu ("Actions for <name>"). */
export function ProjectMenuTrigger({ name, className }: { name: string; className?: string }) {
  const { t } = useTexts('projects');
  return (
    <DropdownMenuTrigger asChild>
      <Button type="button" variant="ghost" size="icon" aria-label={t('card.actionsFor', { name })} className={mergeClassNames('size-7', className)}>
        <MoreHorizontal aria-hidden="true" />
      </Button>
    </DropdownMenuTrigger>
  );
}

export interface ProjectCardProps {
  project: Project;
  currentUserId: string | null;
  /** A pin change of the project runs. */
  pinning: boolean;
  /** An archive or restore of the project runs. */
  actionInFlight: boolean;
  onTogglePin: (project: Project) => void;
  onArchive: (project: Project) => void;
  onShare: (project: Project) => void;
  onEdit: (project: Project) => void;
}

export function ProjectCard({ project, currentUserId, pinning, actionInFlight, onTogglePin, onArchive, onShare, onEdit }: ProjectCardProps) {
  const menuFocus = useDialogMenuFocus();
  const { t } = useTexts('projects');
  const cloneAction = useCloneProjectAction();
  const description = project.description?.trim() ? project.description : undefined;
  const accessLabel = !project.canManageAccess && project.accessSources?.length ? ownAccessSourcesLabel(project.accessSources) : null;
  return (
    <article data-testid={`project-card-${project.id}`} title={description} className={mergeClassNames(CARD_CLASSES, 'hover:border-ring/60')}>
      <Link
        to={routePath('project', { id: project.id })}
        aria-label={t('card.open', { name: project.name })}
        className={mergeClassNames('flex min-w-0 flex-col gap-4 rounded-md', FOCUS_RING_CLASSES)}
      >
        <ProjectCardHeader project={project} currentUserId={currentUserId} />
      </Link>
      <ProjectCardFooter
        project={project}
        extra={
          <>
            {accessLabel !== null && (
              <span title={accessLabel} className="max-w-40 truncate">
                {accessLabel}
              </span>
            )}
            {cloneAction.cloning && (
              <span role="status" aria-label={cloneAction.cloningLabel}>
                <Loader2 aria-hidden="true" className="size-3.5 animate-spin" />
              </span>
            )}
          </>
        }
      />
      <DropdownMenu>
        <ProjectMenuTrigger name={project.name} className="absolute top-3 right-3" />
        <DropdownMenuContent align="end" onCloseAutoFocus={menuFocus.onCloseAutoFocus}>
          <DropdownMenuItem disabled={pinning} title={pinning ? t('menu.pinBusy') : undefined} onSelect={() => onTogglePin(project)}>
            {project.pinnedAt ? t('menu.unpin') : t('menu.pin')}
          </DropdownMenuItem>
          <DropdownMenuItem
            disabled={cloneAction.cloning}
            title={cloneAction.cloning ? cloneAction.cloningLabel : undefined}
            onSelect={() => void cloneAction.clone(project.id)}
          >
            {cloneAction.label}
          </DropdownMenuItem>
          {project.canManageAccess && (
            <>
              <DropdownMenuItem disabled={actionInFlight} title={actionInFlight ? t('menu.shareBusy') : undefined} onSelect={() => menuFocus.openDialog(() => onShare(project))}>
                {t('menu.share')}
              </DropdownMenuItem>
              <DropdownMenuItem onSelect={() => menuFocus.openDialog(() => onEdit(project))}>{t('menu.editDetails')}</DropdownMenuItem>
              <DropdownMenuSeparator />
              <DropdownMenuItem
                className="text-destructive"
                disabled={actionInFlight}
                title={actionInFlight ? t('menu.archiveBusy') : undefined}
                onSelect={() => menuFocus.openDialog(() => onArchive(project))}
              >
                {t('menu.archive')}
              </DropdownMenuItem>
            </>
          )}
        </DropdownMenuContent>
      </DropdownMenu>
    </article>
  );
}

function ArchivedProjectCard({ project, currentUserId, restoring, onRestore }: { project: Project; currentUserId: string | null; restoring: boolean; onRestore: (project: Project) => void }) {
  const { t } = useTexts('projects');
  return (
    <article data-testid={`archived-project-card-${project.id}`} className={CARD_CLASSES}>
      <ProjectCardHeader
        project={project}
        currentUserId={currentUserId}
        badge={
          <Badge size="compact">
            <Archive aria-hidden="true" className="size-3" />
            {t('card.archivedBadge')}
          </Badge>
        }
      />
      <ProjectCardFooter project={project} />
      <DropdownMenu>
        <ProjectMenuTrigger name={project.name} className="absolute top-3 right-3" />
        <DropdownMenuContent align="end">
          <DropdownMenuItem
            disabled={restoring}
            title={restoring ? t('menu.restoreBusy') : undefined}
            aria-label={t('menu.restoreProject', { name: project.name })}
            onSelect={() => onRestore(project)}
          >
            {restoring ? t('menu.restoring') : t('menu.restore')}
          </DropdownMenuItem>
        </DropdownMenuContent>
      </DropdownMenu>
    </article>
  );
}

export const PROJECT_GRID_CLASSES = 'grid grid-cols-1 gap-4 md:grid-cols-2 xl:grid-cols-3';

export interface ArchivedCardsProps {
  archived: readonly Project[];
  currentUserId: string | null;
  actionsInFlight: ReadonlySet<string>;
  onRestore: (project: Project) => void;
}

export function ArchivedProjectCards({ archived, currentUserId, actionsInFlight, onRestore }: ArchivedCardsProps) {
  return (
    <div className={PROJECT_GRID_CLASSES}>
      {archived.map((project) => (
        <ArchivedProjectCard key={project.id} project={project} currentUserId={currentUserId} restoring={actionsInFlight.has(project.id)} onRestore={onRestore} />
      ))}
    </div>
  );
}

export interface ArchivedProjectsListProps extends Omit<ArchivedCardsProps, 'archived'> {
  archived: readonly Project[] | null;
  error: boolean;
  onRetry: () => void;
}

export function ArchivedProjectsList({ archived, error, onRetry, ...cards }: ArchivedProjectsListProps) {
  const { t } = useTexts('projects');
  if (error && archived === null) {
    return (
      <Alert variant="destructive" className="flex items-center justify-between gap-3">
        <AlertDescription>{t('archivedLoadFailed')}</AlertDescription>
        <Button type="button" variant="outline" size="sm" onClick={onRetry}>
          {t('retry')}
        </Button>
      </Alert>
    );
  }
  if (archived === null) return <ProjectsSkeleton label={t('loading.archived')} />;
  if (archived.length === 0) {
    return (
      <p className="flex items-center gap-2 text-sm text-muted-foreground">
        <Database aria-hidden="true" className="size-4" />
        {t('noArchived')}
      </p>
    );
  }
  return <ArchivedProjectCards archived={archived} {...cards} />;
}
