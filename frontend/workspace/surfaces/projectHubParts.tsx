// The pieces of the project overview: the breadcrumb bar, the loading and error pages, the tab
// buttons, the automation cards with their last run, node count and lifecycle badge, and the App
// cards.
import { ArrowLeft, Boxes, Clock, MoreHorizontal, Plus, Workflow } from 'lucide-react';
import type { ReactNode } from 'react';
import { Link } from 'react-router';
import {
  Alert,
  AlertDescription,
  Badge,
  Button,
  DropdownMenu,
  DropdownMenuContent,
  DropdownMenuItem,
  DropdownMenuTrigger,
  FOCUS_RING_CLASSES,
  ProjectIcon,
  Skeleton,
  WindowTopBar,
  mergeClassNames,
  useApiErrorText,
  useTexts,
  type ApiErrorInfo,
  type ProjectAppearance,
} from '../../platform';
import { projectAppSurfacePath, type AppSummary } from '../../apps/contracts';
import type { AutomationSummary } from '../../automations/contracts';
import { permissionDeniedProps } from '../projects/projectPermissions';
import {
  BREADCRUMB_PROJECT_MAX_CHARS,
  automationHref,
  formatLastRunDate,
  lifecycleBadge,
  projectHubHref,
  truncateCodePoints,
  type ProjectHubTabId,
} from './projectHubModel';
import { useWorkspaceParts } from './workspaceParts';

export const HUB_GRID_CLASSES = 'grid grid-cols-1 gap-4 md:grid-cols-2 xl:grid-cols-3';
const CARD_CLASSES = 'relative flex flex-col gap-2 rounded-(--card-radius) border bg-card p-4 text-card-foreground transition-colors hover:border-ring/50';
const CARD_LINK_CLASSES = mergeClassNames('absolute inset-0 rounded-(--card-radius)', FOCUS_RING_CLASSES);
const SEPARATOR = (
  <span aria-hidden="true" className="text-muted-foreground">
    /
  </span>
);

export interface ProjectHubBreadcrumbProps {
  projectId: string;
  name?: string;
  appearance?: ProjectAppearance | null;
  tab?: ProjectHubTabId;
  folder?: string;
}

function Crumb({ href, current, title, children }: { href: string | null; current: boolean; title?: string; children: ReactNode }) {
  if (current || href === null) {
    return (
      <span aria-current={current ? 'page' : undefined} title={title} className="min-w-0 truncate font-medium text-foreground">
        {children}
      </span>
    );
  }
  return (
    <Link to={href} title={title} className={mergeClassNames('min-w-0 truncate rounded-sm text-muted-foreground hover:text-foreground', FOCUS_RING_CLASSES)}>
      {children}
    </Link>
  );
}

export function ProjectHubBreadcrumb({ projectId, name, appearance = null, tab, folder = '' }: ProjectHubBreadcrumbProps) {
  const { t } = useTexts('panels');
  const cutName = name === undefined ? null : truncateCodePoints(name, BREADCRUMB_PROJECT_MAX_CHARS);
  const segments = folder === '' ? [] : folder.split('/');
  const plainName = tab === undefined && folder === '';
  return (
    <WindowTopBar testId="project-hub-breadcrumb" className="border-b px-4" contentClassName="gap-2 text-sm">
      <nav aria-label={t('hub.projects')} className="flex min-w-0 items-center gap-2">
        <Link
          to="/projects"
          aria-label={t('hub.back')}
          title={t('hub.back')}
          className={mergeClassNames('inline-flex size-7 items-center justify-center rounded-md text-muted-foreground hover:bg-secondary-hover hover:text-foreground', FOCUS_RING_CLASSES)}
        >
          <ArrowLeft aria-hidden="true" className="size-4" />
        </Link>
        <Crumb href="/projects" current={false}>
          {t('hub.projects')}
        </Crumb>
        {cutName !== null && name !== undefined ? (
          <>
            {SEPARATOR}
            <ProjectIcon appearance={appearance} className="size-4 shrink-0" />
            <Crumb href={plainName ? null : projectHubHref(projectId)} current={false} title={cutName.cut ? name : undefined}>
              {cutName.text}
            </Crumb>
          </>
        ) : null}
        {tab !== undefined && tab !== 'documents' ? (
          <>
            {SEPARATOR}
            <Crumb href={null} current>
              {t(`hub.tabs.${tab}`)}
            </Crumb>
          </>
        ) : null}
        {tab === 'documents' ? (
          <>
            {SEPARATOR}
            <Crumb href={projectHubHref(projectId, 'documents')} current={segments.length === 0}>
              {t('hub.tabs.documents')}
            </Crumb>
            {segments.map((segment, index) => (
              <span key={index} className="flex min-w-0 items-center gap-2">
                {SEPARATOR}
                <Crumb
                  href={projectHubHref(projectId, 'documents', segments.slice(0, index + 1).join('/'))}
                  current={index === segments.length - 1}
                  title={segment}
                >
                  <span className={index === segments.length - 1 ? 'block max-w-48 truncate' : undefined}>{segment}</span>
                </Crumb>
              </span>
            ))}
          </>
        ) : null}
      </nav>
    </WindowTopBar>
  );
}

/** The placeholders of one tab's content while it loads. */
export function ProjectHubLoading({ tab }: { tab: ProjectHubTabId }) {
  const { t } = useTexts('panels');
  if (tab === 'documents' || tab === 'assets') {
    return (
      <div role="status" aria-label={t('hub.loading')} className="flex flex-col gap-3">
        <Skeleton className="h-8 w-64" />
        {Array.from({ length: 4 }, (_, index) => (
          <Skeleton key={index} className="h-10 w-full" />
        ))}
      </div>
    );
  }
  return (
    <div role="status" aria-label={t('hub.loading')} className={HUB_GRID_CLASSES}>
      {Array.from({ length: 3 }, (_, index) => (
        <div key={index} className={mergeClassNames('flex flex-col gap-3 rounded-(--card-radius) border bg-card p-4', tab === 'apps' ? 'h-40' : 'h-32')}>
          <Skeleton className="h-5 w-2/3" />
          <Skeleton className="h-4 w-full" />
          {tab === 'parameters' ? <Skeleton className="h-4 w-1/2" /> : null}
          {tab === 'automations' ? <Skeleton className="mt-auto h-4 w-1/3" /> : null}
        </div>
      ))}
    </div>
  );
}

export function ProjectHubLoadingPage({ projectId, tab }: { projectId: string; tab: ProjectHubTabId }) {
  return (
    <div data-testid="project-hub" aria-busy="true" className="flex min-h-0 flex-1 flex-col bg-background text-foreground">
      <ProjectHubBreadcrumb projectId={projectId} />
      <div className="mx-auto flex w-full max-w-6xl flex-col gap-6 px-6 py-6">
        <div className="flex flex-col gap-2">
          <Skeleton className="h-8 w-72" />
          <Skeleton className="h-4 w-40" />
        </div>
        <Skeleton className="h-9 w-96 max-w-full" />
        <ProjectHubLoading tab={tab} />
      </div>
    </div>
  );
}

export function ProjectHubErrorPage({ projectId, error, onRetry }: { projectId: string; error: ApiErrorInfo; onRetry: () => void }) {
  const { t } = useTexts('panels');
  const errorText = useApiErrorText();
  return (
    <div data-testid="project-hub" className="flex min-h-0 flex-1 flex-col bg-background text-foreground">
      <ProjectHubBreadcrumb projectId={projectId} />
      <div className="mx-auto flex w-full max-w-6xl flex-col gap-6 px-6 py-6">
        <Alert variant="destructive" data-testid="project-hub-error" className="flex items-center justify-between gap-3">
          <AlertDescription>{errorText(error)}</AlertDescription>
          <Button type="button" variant="outline" size="sm" onClick={onRetry}>
            {t('hub.retry')}
          </Button>
        </Alert>
      </div>
    </div>
  );
}

export interface ProjectHubTabProps {
  tab: ProjectHubTabId;
  selected: boolean;
  count: number | null;
  onSelect: () => void;
}

export function ProjectHubTab({ tab, selected, count, onSelect }: ProjectHubTabProps) {
  const { t } = useTexts('panels');
  return (
    <button
      type="button"
      role="tab"
      id={`project-hub-tab-${tab}`}
      aria-selected={selected}
      aria-controls={`project-hub-panel-${tab}`}
      tabIndex={selected ? 0 : -1}
      data-testid={`project-hub-tab-${tab}`}
      onClick={onSelect}
      className={mergeClassNames(
        'inline-flex h-8 items-center gap-1.5 rounded-md px-3 text-sm font-medium text-muted-foreground hover:text-foreground',
        selected && 'bg-secondary text-foreground',
        FOCUS_RING_CLASSES,
      )}
    >
      {t(`hub.tabs.${tab}`)}
      {count !== null && count > 0 ? (
        <Badge size="compact" data-testid={`project-hub-tab-count-${tab}`}>
          {count}
        </Badge>
      ) : null}
    </button>
  );
}

export function HubNoResults({ onClear }: { onClear: () => void }) {
  const { t } = useTexts('panels');
  return (
    <div className="flex flex-col items-center gap-3 py-12 text-center">
      <p className="text-sm text-muted-foreground">{t('hub.noResults')}</p>
      <Button type="button" variant="outline" size="sm" onClick={onClear}>
        {t('hub.clearSearch')}
      </Button>
    </div>
  );
}

function EmptyState({ title, description, action }: { title: string; description: string; action: ReactNode }) {
  return (
    <div className="flex flex-col items-center gap-3 rounded-(--card-radius) border border-dashed px-6 py-12 text-center">
      <h2 className="text-base font-semibold">{title}</h2>
      <p className="max-w-md text-sm text-muted-foreground">{description}</p>
      {action}
    </div>
  );
}

/** A create button that is a link when allowed, and disabled with the denial text otherwise. */
function CreateLink({ href, label, deniedReason }: { href: string; label: string; deniedReason: string | undefined }) {
  if (deniedReason !== undefined) {
    return (
      <span {...permissionDeniedProps(deniedReason)}>
        <Button type="button" disabled>
          <Plus aria-hidden="true" />
          {label}
        </Button>
      </span>
    );
  }
  return (
    <Button asChild>
      <Link to={href}>
        <Plus aria-hidden="true" />
        {label}
      </Link>
    </Button>
  );
}

export function AutomationLastRun({ automation }: { automation: AutomationSummary }) {
  const { t } = useTexts('panels');
  return (
    <p className="flex items-center gap-1.5 text-xs text-muted-foreground">
      <Clock aria-hidden="true" className="size-3.5" />
      <span>{t('hub.automations.lastRun')}</span>
      {automation.lastRun === null ? <span title={t('hub.automations.notRun')}>-</span> : <span>{formatLastRunDate(automation.lastRun.startedAt)}</span>}
    </p>
  );
}

export function AutomationNodeCount({ count }: { count: number | null }) {
  const { t } = useTexts('panels');
  const nodes = count ?? 0;
  return (
    <span role="img" aria-label={t('hub.automations.nodes', { count: nodes })} title={t('hub.automations.nodesTooltip')} className="flex items-center gap-1 text-xs text-muted-foreground">
      <Workflow aria-hidden="true" className="size-3.5" />
      {nodes}
    </span>
  );
}

export function AutomationLifecycleBadge({ automation }: { automation: Pick<AutomationSummary, 'lifecycle' | 'productionVersion' | 'compileErrors'> }) {
  const { t } = useTexts('panels');
  const badge = lifecycleBadge(automation);
  switch (badge.kind) {
    case 'production':
      return (
        <Badge variant="success" data-testid="automation-lifecycle">
          {badge.version === null ? t('hub.automations.production') : t('hub.automations.productionVersion', { version: badge.version })}
        </Badge>
      );
    case 'needs-attention': {
      const label = t('hub.automations.needsAttention');
      return (
        <Badge variant="warning" role="img" aria-label={`${label}. ${badge.tooltip}`} title={badge.tooltip} data-testid="automation-lifecycle">
          {label}
        </Badge>
      );
    }
    default:
      return <Badge data-testid="automation-lifecycle">{t('hub.automations.draft')}</Badge>;
  }
}

export interface ProjectHubAutomationListProps {
  projectId: string;
  automations: readonly AutomationSummary[];
  createHref: string;
  createDeniedReason: string | undefined;
  pinnedIds: ReadonlySet<string>;
  pinningIds: ReadonlySet<string>;
  onTogglePin: (automation: AutomationSummary) => void;
  onEdit: (automation: AutomationSummary) => void;
}

export function ProjectHubAutomationList(props: ProjectHubAutomationListProps) {
  const { t } = useTexts('panels');
  const { projectId, automations, pinnedIds, pinningIds } = props;
  if (automations.length === 0) {
    return (
      <EmptyState
        title={t('hub.automations.emptyTitle')}
        description={t('hub.automations.emptyDescription')}
        action={<CreateLink href={props.createHref} label={t('hub.automations.create')} deniedReason={props.createDeniedReason} />}
      />
    );
  }
  return (
    <div className={HUB_GRID_CLASSES}>
      {automations.map((automation) => {
        const pinning = pinningIds.has(automation.id);
        return (
          <article key={automation.id} data-testid={`project-hub-automation-card-${automation.id}`} className={CARD_CLASSES}>
            <Link to={automationHref(projectId, automation.id)} aria-label={t('hub.automations.open', { name: automation.name })} className={CARD_LINK_CLASSES} />
            <div className="flex items-start justify-between gap-2">
              <h3 className="min-w-0 truncate font-medium">{automation.name}</h3>
              <DropdownMenu modal={false}>
                <DropdownMenuTrigger asChild>
                  <Button type="button" variant="ghost" size="icon" aria-label={t('hub.actionsFor', { name: automation.name })} className="relative size-7">
                    <MoreHorizontal aria-hidden="true" />
                  </Button>
                </DropdownMenuTrigger>
                <DropdownMenuContent align="end">
                  <DropdownMenuItem disabled={pinning} title={pinning ? t('hub.automations.pinBusy') : undefined} onSelect={() => props.onTogglePin(automation)}>
                    {pinnedIds.has(automation.id) ? t('hub.automations.unpin') : t('hub.automations.pin')}
                  </DropdownMenuItem>
                  <DropdownMenuItem onSelect={() => props.onEdit(automation)}>{t('hub.automations.editDetails')}</DropdownMenuItem>
                </DropdownMenuContent>
              </DropdownMenu>
            </div>
            <p className="line-clamp-2 text-sm text-muted-foreground">{automation.description.trim() === '' ? t('hub.automations.noDescription') : automation.description}</p>
            <AutomationLastRun automation={automation} />
            <div className="mt-auto flex items-center justify-between gap-2 pt-1">
              <AutomationNodeCount count={automation.nodeCount} />
              <AutomationLifecycleBadge automation={automation} />
            </div>
          </article>
        );
      })}
    </div>
  );
}

export interface ProjectHubAppListProps {
  projectId: string;
  apps: readonly AppSummary[];
  appsError: boolean;
  onRetry: () => void;
  createHref: string;
  createDeniedReason: string | undefined;
  onRenamed: (app: AppSummary) => void;
}

const capitalised = (text: string) => (text === '' ? text : `${text.charAt(0).toUpperCase()}${text.slice(1)}`);

export function ProjectHubAppList({ projectId, apps, appsError, onRetry, createHref, createDeniedReason, onRenamed }: ProjectHubAppListProps) {
  const { t } = useTexts('panels');
  const { AppActionsMenu } = useWorkspaceParts().sidebar;
  if (appsError) {
    return (
      <Alert variant="destructive" className="flex items-center justify-between gap-3">
        <AlertDescription>{t('hub.apps.unavailable')}</AlertDescription>
        <Button type="button" variant="outline" size="sm" onClick={onRetry}>
          {t('hub.retry')}
        </Button>
      </Alert>
    );
  }
  if (apps.length === 0) {
    return (
      <EmptyState
        title={t('hub.apps.emptyTitle')}
        description={t('hub.apps.emptyDescription')}
        action={<CreateLink href={createHref} label={t('hub.apps.create')} deniedReason={createDeniedReason} />}
      />
    );
  }
  return (
    <div className={HUB_GRID_CLASSES}>
      {apps.map((app) => (
        <article key={app.id} data-testid={`project-hub-app-card-${app.id}`} className={mergeClassNames(CARD_CLASSES, 'min-h-36')}>
          <Link to={projectAppSurfacePath(projectId, app.appId ?? app.id)} aria-label={t('hub.apps.open', { name: app.name })} className={CARD_LINK_CLASSES} />
          <div className="flex items-start justify-between gap-2">
            <h3 className="flex min-w-0 items-center gap-2 font-medium">
              <Boxes aria-hidden="true" className="size-4 shrink-0 text-muted-foreground" />
              <span className="truncate">{app.name}</span>
            </h3>
            <AppActionsMenu app={app} className="relative" onRenamed={onRenamed} />
          </div>
          <p className="line-clamp-3 text-sm text-muted-foreground">{app.description ?? t('hub.apps.noDescription')}</p>
          {app.status !== '' ? <Badge className="mt-auto">{capitalised(app.status)}</Badge> : null}
        </article>
      ))}
    </div>
  );
}
