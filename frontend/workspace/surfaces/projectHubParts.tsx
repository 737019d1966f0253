// The pieces of the project overview: the breadcrumb bar, the loading and error pages, the tab
// buttons, and what a tab shows when its search finds nothing. The kinds' cards are their own.
import { ArrowLeft } from 'lucide-react';
import { useEffect, useState, type ComponentType, type ReactNode } from 'react';
import { Link } from 'react-router';
import {
  Alert,
  AlertDescription,
  Badge,
  Button,
  FOCUS_RING_CLASSES,
  ProjectIcon,
  Skeleton,
  WindowTopBar,
  mergeClassNames,
  onDemandModule,
  useApiErrorText,
  useTexts,
  type ApiErrorInfo,
  type ProjectAppearance,
} from '../../platform';
import { HUB_GRID_CLASSES } from './hubCards';
import { BREADCRUMB_PROJECT_MAX_CHARS, DOCUMENTS_TAB, projectHubHref, truncateCodePoints, type ProjectHubTab } from './projectHubModel';
import type { AnySurfaceKind, SurfaceHubDefinition, SurfaceHubListProps } from './surfaceKinds';

const SEPARATOR = (
  <span aria-hidden="true" className="text-muted-foreground">
    /
  </span>
);

export interface ProjectHubBreadcrumbProps {
  projectId: string;
  name?: string;
  appearance?: ProjectAppearance | null;
  /** The tab the query names, with its words. */
  tab?: { id: string; label: string };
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
        {tab !== undefined && tab.id !== DOCUMENTS_TAB ? (
          <>
            {SEPARATOR}
            <Crumb href={null} current>
              {tab.label}
            </Crumb>
          </>
        ) : null}
        {tab?.id === DOCUMENTS_TAB ? (
          <>
            {SEPARATOR}
            <Crumb href={projectHubHref(projectId, DOCUMENTS_TAB)} current={segments.length === 0}>
              {tab.label}
            </Crumb>
            {segments.map((segment, index) => (
              <span key={index} className="flex min-w-0 items-center gap-2">
                {SEPARATOR}
                <Crumb
                  href={projectHubHref(projectId, DOCUMENTS_TAB, segments.slice(0, index + 1).join('/'))}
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

/** The placeholder cards of a kind's tab while it loads. */
function HubCardPlaceholders({ placeholder }: { placeholder: SurfaceHubDefinition<unknown>['placeholder'] }) {
  const { t } = useTexts('panels');
  return (
    <div role="status" aria-label={t('hub.loading')} className={HUB_GRID_CLASSES}>
      {Array.from({ length: 3 }, (_, index) => (
        <div key={index} className={mergeClassNames('flex flex-col gap-3 rounded-(--card-radius) border bg-card p-4', placeholder?.card ?? 'h-32')}>
          <Skeleton className="h-5 w-2/3" />
          <Skeleton className="h-4 w-full" />
          {placeholder?.lastLine === undefined ? null : <Skeleton className={placeholder.lastLine} />}
        </div>
      ))}
    </div>
  );
}

/** The placeholders of one tab's content while it loads: cards for a kind's tab, rows for the overview's own. */
export function ProjectHubLoading({ tab }: { tab: ProjectHubTab | undefined }) {
  const { t } = useTexts('panels');
  if (tab?.kind !== undefined) return <HubCardPlaceholders placeholder={tab.kind.hub?.placeholder} />;
  return (
    <div role="status" aria-label={t('hub.loading')} className="flex flex-col gap-3">
      <Skeleton className="h-8 w-64" />
      {Array.from({ length: 4 }, (_, index) => (
        <Skeleton key={index} className="h-10 w-full" />
      ))}
    </div>
  );
}

type HubListModule = ReturnType<typeof onDemandModule<ComponentType<SurfaceHubListProps<unknown>>>>;

const hubLists = new WeakMap<AnySurfaceKind, HubListModule>();
const hubListViews = new WeakMap<AnySurfaceKind, ComponentType<SurfaceHubListProps<unknown>>>();

function hubListModule(definition: AnySurfaceKind, hub: SurfaceHubDefinition<unknown>): HubListModule {
  let module = hubLists.get(definition);
  if (module === undefined) {
    module = onDemandModule(hub.load);
    hubLists.set(definition, module);
  }
  return module;
}

/** The kinds whose cards are in (or failed to load, which their view then says). */
const settledLists = new WeakSet<AnySurfaceKind>();

/**
 * Loads the cards of every kind's tab, so that the overview shows with the cards of its tab and a
 * tab chosen later shows at once; answers whether they are all in.
 */
export function useHubListsLoaded(tabs: readonly ProjectHubTab[]): boolean {
  const allSettled = tabs.every(({ kind }) => kind?.hub === undefined || settledLists.has(kind));
  const [, setSettledCount] = useState(0);
  useEffect(() => {
    if (allSettled) return;
    let current = true;
    const loads = tabs.flatMap(({ kind }) => (kind?.hub === undefined ? [] : [hubListModule(kind, kind.hub).load().finally(() => settledLists.add(kind))]));
    void Promise.allSettled(loads).then(() => {
      if (current) setSettledCount((count) => count + 1);
    });
    return () => {
      current = false;
    };
  }, [tabs, allSettled]);
  return allSettled;
}

/** A kind's cards, loading on demand (one loader per definition); its placeholders show until then. */
export function hubListView(definition: AnySurfaceKind, hub: SurfaceHubDefinition<unknown>): ComponentType<SurfaceHubListProps<unknown>> {
  let view = hubListViews.get(definition);
  if (view === undefined) {
    view = hubListModule(definition, hub).view(
      (View) => View,
      () => <HubCardPlaceholders placeholder={hub.placeholder} />,
    );
    hubListViews.set(definition, view);
  }
  return view;
}

export function ProjectHubLoadingPage({ projectId, tab }: { projectId: string; tab: ProjectHubTab | undefined }) {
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
  tab: string;
  label: string;
  selected: boolean;
  count: number | null;
  onSelect: () => void;
}

export function ProjectHubTabButton({ tab, label, selected, count, onSelect }: ProjectHubTabProps) {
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
      {label}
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
