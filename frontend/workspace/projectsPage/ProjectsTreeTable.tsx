// The projects page's list view: a table of projects whose active rows expand into their contents,
// one group per kind, each loading its pages on its own.
import { ChevronRight } from 'lucide-react';
import { useCallback, useEffect, useMemo, useState, type ReactNode } from 'react';
import { Link } from 'react-router';
import { usePagedResource } from '../../platform/cache';
import { useTexts } from '../../platform/i18n';
import { routePath } from '../../platform/routing';
import {
  Badge,
  Button,
  mergeClassNames,
  ProjectIcon,
  Skeleton,
  Table,
  TableBody,
  TableCell,
  TableHead,
  TableHeader,
  TableRow,
  TEXT_LINK_CLASSES,
} from '../../platform/ui';
import { useSurfaceKinds } from '../surfaces/SurfaceKindsProvider';
import { PROJECT_INVENTORY_GROUP, projectInventoryGroups, type ProjectInventoryGroupDefinition, type ProjectInventoryItem } from './projectInventory';
import type { Project } from '../projects/projectRecords';

/** What a group reports to its project's row. */
export type TreeGroupReport = 'loading' | 'error' | 'content' | 'empty';

export interface TreeGroupView {
  report: TreeGroupReport;
  items: readonly ProjectInventoryItem[];
  nextCursor: string | null;
  /** Asks again for the page that failed: the first, or the further one alone. */
  retry: () => void;
  loadMore: () => void;
}

const NO_ITEMS: readonly ProjectInventoryItem[] = [];

/**
 * One kind's pages of a project, loaded anew each time the group shows and for another registry of
 * surface kinds; "Load more" appends, and a failed further page keeps the items shown.
 */
export function useProjectTreeGroup(projectId: string, kind: string): TreeGroupView {
  const kinds = useSurfaceKinds();
  const args = useMemo(() => ({ projectId, kind, kinds }), [projectId, kind, kinds]);
  const { state, loadingMore, moreError, loadMore, reload } = usePagedResource(PROJECT_INVENTORY_GROUP, args, { startsUnknown: true });
  const list = state.status === 'ready' ? state.data : null;
  const items = list?.items ?? NO_ITEMS;
  const nextCursor = list?.nextCursor ?? null;
  const firstFailed = state.status === 'error' || (state.status === 'ready' && state.refreshError !== null);
  const loading = state.status === 'loading' || (state.status === 'ready' && state.refreshing) || loadingMore;
  const report: TreeGroupReport =
    firstFailed || moreError !== null ? 'error' : loading ? 'loading' : items.length > 0 || nextCursor !== null ? 'content' : 'empty';
  return {
    report,
    items,
    nextCursor,
    retry: () => void (firstFailed ? reload() : loadMore()),
    loadMore: () => void loadMore(),
  };
}

const NAME_INDENT = 'pl-12';

interface ProjectTreeGroupProps {
  projectId: string;
  definition: ProjectInventoryGroupDefinition;
  onReport: (kind: string, report: TreeGroupReport) => void;
}

function ProjectTreeGroup({ projectId, definition, onReport }: ProjectTreeGroupProps) {
  const { t } = useTexts('projects');
  const kind = definition.group;
  const group = useProjectTreeGroup(projectId, kind);
  useEffect(() => onReport(kind, group.report), [kind, group.report, onReport]);
  const label = definition.label(t);
  const lowerLabel = label.toLocaleLowerCase();
  if (group.report === 'empty') return null;
  const Icon = definition.icon;
  return (
    <>
      <TableRow data-testid={`project-tree-group-${projectId}-${kind}`}>
        <TableCell colSpan={4} className={mergeClassNames(NAME_INDENT, 'py-1.5 text-xs font-medium text-muted-foreground')}>
          {label}
        </TableCell>
      </TableRow>
      {group.items.map((item) => (
        <TableRow key={item.id}>
          <TableCell colSpan={4} className={mergeClassNames(NAME_INDENT, 'py-1.5')}>
            <Link to={item.route} className={mergeClassNames('flex min-w-0 items-center gap-2 text-sm', TEXT_LINK_CLASSES)}>
              <Icon aria-hidden="true" className="size-3.5 shrink-0 text-muted-foreground" />
              <span className="truncate">{kind === 'sessions' && item.name.trim() === '' ? t('tree.untitledSession') : item.name}</span>
            </Link>
          </TableCell>
        </TableRow>
      ))}
      {group.report === 'loading' && (
        <TableRow>
          <TableCell colSpan={4} className={NAME_INDENT}>
            <Skeleton className="h-4 w-48" />
            <span className="sr-only">{t('tree.loadingGroup', { label })}</span>
          </TableCell>
        </TableRow>
      )}
      {group.report === 'error' && (
        <TableRow>
          <TableCell colSpan={4} className={mergeClassNames(NAME_INDENT, 'text-sm text-destructive')}>
            <span className="mr-2">{t('tree.groupFailed', { label: lowerLabel })}</span>
            <Button type="button" variant="outline" size="sm" onClick={group.retry}>
              {t('retry')}
            </Button>
          </TableCell>
        </TableRow>
      )}
      {group.report === 'content' && group.nextCursor !== null && (
        <TableRow>
          <TableCell colSpan={4} className={NAME_INDENT}>
            <Button type="button" variant="ghost" size="sm" onClick={group.loadMore}>
              {t('tree.loadMore', { label: lowerLabel })}
            </Button>
          </TableCell>
        </TableRow>
      )}
    </>
  );
}

function LoadingContentsRow() {
  const { t } = useTexts('projects');
  return (
    <TableRow>
      <TableCell colSpan={4} className={NAME_INDENT}>
        <Skeleton className="h-4 w-64" />
        <span className="sr-only">{t('tree.loadingContents')}</span>
      </TableCell>
    </TableRow>
  );
}

/**
 * The contents of an expanded project: its groups, a loading row until every group reported, or
 * "Empty project". (The kinds of surfaces that list some groups load when the page is idle.)
 */
function ProjectTreeContents({ projectId }: { projectId: string }) {
  const { t } = useTexts('projects');
  const kinds = useSurfaceKinds();
  const groups = useMemo(() => projectInventoryGroups(kinds), [kinds]);
  const [reports, setReports] = useState<Partial<Record<string, TreeGroupReport>>>({});
  const onReport = useCallback((kind: string, report: TreeGroupReport) => {
    setReports((current) => (current[kind] === report ? current : { ...current, [kind]: report }));
  }, []);
  const values = groups.map((definition) => reports[definition.group]);
  const loading = values.some((report) => report === undefined || report === 'loading');
  const empty = values.every((report) => report === 'empty');
  return (
    <>
      {groups.map((definition) => (
        <ProjectTreeGroup key={definition.group} projectId={projectId} definition={definition} onReport={onReport} />
      ))}
      {loading && <LoadingContentsRow />}
      {empty && (
        <TableRow>
          <TableCell colSpan={4} className={mergeClassNames(NAME_INDENT, 'text-sm text-muted-foreground')}>
            {t('tree.emptyProject')}
          </TableCell>
        </TableRow>
      )}
    </>
  );
}

function ProjectTreeRow({ project, archived, actions }: { project: Project; archived: boolean; actions: ReactNode }) {
  const { t } = useTexts('projects');
  const [expanded, setExpanded] = useState(false);
  return (
    <>
      <TableRow data-testid={`project-tree-row-${project.id}`}>
        <TableCell>
          <span className="flex min-w-0 items-center gap-2">
            <Button
              type="button"
              variant="ghost"
              size="icon"
              className="size-7"
              aria-label={t(expanded ? 'tree.collapse' : 'tree.expand', { name: project.name })}
              aria-expanded={archived ? undefined : expanded}
              disabled={archived}
              onClick={() => setExpanded((current) => !current)}
            >
              <ChevronRight aria-hidden="true" className={mergeClassNames('transition-transform', expanded && 'rotate-90')} />
            </Button>
            <ProjectIcon appearance={project.appearance} className="size-4 text-base" />
            {archived ? (
              <span className="truncate font-medium">{project.name}</span>
            ) : (
              <Link to={routePath('project', { id: project.id })} className={mergeClassNames('truncate font-medium', TEXT_LINK_CLASSES)}>
                {project.name}
              </Link>
            )}
          </span>
        </TableCell>
        <TableCell className="text-muted-foreground">{typeof project.accessMemberCount === 'number' ? project.accessMemberCount : '—'}</TableCell>
        <TableCell>
          <Badge variant={archived ? 'secondary' : 'success'}>{archived ? t('tree.archived') : t('tree.active')}</Badge>
        </TableCell>
        <TableCell className="w-16 text-right">{actions}</TableCell>
      </TableRow>
      {expanded && !archived && <ProjectTreeContents projectId={project.id} />}
    </>
  );
}

export interface ProjectsTreeTableProps {
  projects: readonly Project[];
  archived: boolean;
  /** The actions cell of a project. */
  actions: (project: Project) => ReactNode;
  'aria-label'?: string;
}

export function ProjectsTreeTable({ projects, archived, actions, 'aria-label': label }: ProjectsTreeTableProps) {
  const { t } = useTexts('projects');
  return (
    <Table aria-label={label} containerClassName="rounded-(--card-radius) border bg-card">
      <TableHeader>
        <TableRow>
          <TableHead>{t('tree.project')}</TableHead>
          <TableHead className="w-28">{t('tree.members')}</TableHead>
          <TableHead className="w-28">{t('tree.status')}</TableHead>
          <TableHead className="w-16 text-right">{t('tree.actions')}</TableHead>
        </TableRow>
      </TableHeader>
      <TableBody>
        {projects.map((project) => (
          <ProjectTreeRow key={project.id} project={project} archived={archived} actions={actions(project)} />
        ))}
      </TableBody>
    </Table>
  );
}
