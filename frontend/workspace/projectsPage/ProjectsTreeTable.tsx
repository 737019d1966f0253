// The projects page's list view: a table of projects whose active rows expand into their contents,
// one group per kind, each loading its pages on its own.
import { Blocks, ChevronRight, FileText, Image, MessageSquare, Table2, Workflow, type LucideIcon } from 'lucide-react';
import { useCallback, useEffect, useRef, useState, type ReactNode } from 'react';
import { Link } from 'react-router';
import {
  Badge,
  Button,
  mergeClassNames,
  ProjectIcon,
  routePath,
  Skeleton,
  Table,
  TableBody,
  TableCell,
  TableHead,
  TableHeader,
  TableRow,
  TEXT_LINK_CLASSES,
  useTexts,
} from '../../platform';
import { useSurfaceKinds } from '../surfaces/SurfaceKindsProvider';
import { loadProjectInventoryPage, PROJECT_INVENTORY_KINDS, type ProjectInventoryItem, type ProjectInventoryKind } from './projectInventory';
import type { Project } from '../projects/projectRecords';

const KIND_ICONS: Record<ProjectInventoryKind, LucideIcon> = {
  automations: Workflow,
  apps: Blocks,
  documents: FileText,
  assets: Image,
  parameters: Table2,
  sessions: MessageSquare,
};

/** What a group reports to its project's row. */
export type TreeGroupReport = 'loading' | 'error' | 'content' | 'empty';

export interface TreeGroupState {
  report: TreeGroupReport;
  items: readonly ProjectInventoryItem[];
  nextCursor: string | null;
  /** The cursor of the page that failed or loads now (undefined: the first page). */
  pageCursor: string | undefined;
}

const FIRST_LOAD: TreeGroupState = { report: 'loading', items: [], nextCursor: null, pageCursor: undefined };

/** One kind's pages of a project: each request aborts the one before; "Load more" appends. */
export function useProjectTreeGroup(projectId: string, kind: ProjectInventoryKind): { state: TreeGroupState; load: (cursor?: string) => void } {
  const kinds = useSurfaceKinds();
  const [state, setState] = useState<TreeGroupState>(FIRST_LOAD);
  const running = useRef<AbortController | null>(null);

  // Sends the request of a page; the state already says it loads.
  const request = useCallback(
    (cursor: string | undefined) => {
      running.current?.abort();
      const controller = new AbortController();
      running.current = controller;
      loadProjectInventoryPage(projectId, kind, controller.signal, cursor, kinds).then(
        (page) => {
          if (controller.signal.aborted) return;
          setState((current) => {
            const items = cursor === undefined ? page.items : [...current.items, ...page.items];
            return { report: items.length > 0 || page.nextCursor !== null ? 'content' : 'empty', items, nextCursor: page.nextCursor, pageCursor: undefined };
          });
        },
        () => {
          if (controller.signal.aborted) return;
          setState((current) => ({ ...current, report: 'error' }));
        },
      );
    },
    [projectId, kind, kinds],
  );

  const load = (cursor?: string) => {
    setState((current) => ({ ...current, report: 'loading', pageCursor: cursor }));
    request(cursor);
  };

  // The group mounts per project and kind, loading its first page.
  useEffect(() => {
    request(undefined);
    return () => running.current?.abort();
  }, [request]);

  return { state, load };
}

const NAME_INDENT = 'pl-12';

function ProjectTreeGroup({ projectId, kind, onReport }: { projectId: string; kind: ProjectInventoryKind; onReport: (kind: ProjectInventoryKind, report: TreeGroupReport) => void }) {
  const { t } = useTexts('projects');
  const { state, load } = useProjectTreeGroup(projectId, kind);
  useEffect(() => onReport(kind, state.report), [kind, state.report, onReport]);
  const label = t(`tree.kinds.${kind}`);
  const lowerLabel = label.toLocaleLowerCase();
  if (state.report === 'empty') return null;
  const Icon = KIND_ICONS[kind];
  return (
    <>
      <TableRow data-testid={`project-tree-group-${projectId}-${kind}`}>
        <TableCell colSpan={4} className={mergeClassNames(NAME_INDENT, 'py-1.5 text-xs font-medium text-muted-foreground')}>
          {label}
        </TableCell>
      </TableRow>
      {state.items.map((item) => (
        <TableRow key={item.id}>
          <TableCell colSpan={4} className={mergeClassNames(NAME_INDENT, 'py-1.5')}>
            <Link to={item.route} className={mergeClassNames('flex min-w-0 items-center gap-2 text-sm', TEXT_LINK_CLASSES)}>
              <Icon aria-hidden="true" className="size-3.5 shrink-0 text-muted-foreground" />
              <span className="truncate">{kind === 'sessions' && item.name.trim() === '' ? t('tree.untitledSession') : item.name}</span>
            </Link>
          </TableCell>
        </TableRow>
      ))}
      {state.report === 'loading' && (
        <TableRow>
          <TableCell colSpan={4} className={NAME_INDENT}>
            <Skeleton className="h-4 w-48" />
            <span className="sr-only">{t('tree.loadingGroup', { label })}</span>
          </TableCell>
        </TableRow>
      )}
      {state.report === 'error' && (
        <TableRow>
          <TableCell colSpan={4} className={mergeClassNames(NAME_INDENT, 'text-sm text-destructive')}>
            <span className="mr-2">{t('tree.groupFailed', { label: lowerLabel })}</span>
            <Button type="button" variant="outline" size="sm" onClick={() => load(state.pageCursor)}>
              {t('retry')}
            </Button>
          </TableCell>
        </TableRow>
      )}
      {state.report === 'content' && state.nextCursor !== null && (
        <TableRow>
          <TableCell colSpan={4} className={NAME_INDENT}>
            <Button type="button" variant="ghost" size="sm" onClick={() => load(state.nextCursor ?? undefined)}>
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
  const [reports, setReports] = useState<Partial<Record<ProjectInventoryKind, TreeGroupReport>>>({});
  const onReport = useCallback((kind: ProjectInventoryKind, report: TreeGroupReport) => {
    setReports((current) => (current[kind] === report ? current : { ...current, [kind]: report }));
  }, []);
  const values = PROJECT_INVENTORY_KINDS.map((kind) => reports[kind]);
  const loading = values.some((report) => report === undefined || report === 'loading');
  const empty = values.every((report) => report === 'empty');
  return (
    <>
      {PROJECT_INVENTORY_KINDS.map((kind) => (
        <ProjectTreeGroup key={kind} projectId={projectId} kind={kind} onReport={onReport} />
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
