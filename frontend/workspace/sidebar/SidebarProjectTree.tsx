// The tree under an unfolded project row: the container that gathers its sections' loading states
// (one loading line on the first load instead of one per section, "Empty project" once everything
// is known empty), the section's report to it, and the short list with its "Show more" button.
import { createContext, use, useCallback, useEffect, useId, useRef, useState, type MouseEvent, type ReactNode, type RefObject } from 'react';
import { useTexts } from '../../platform/i18n';
import { FOCUS_RING_CLASSES, mergeClassNames, Skeleton } from '../../platform/ui';

export interface SectionReport {
  loading: boolean;
  /** Finished without error and without items. */
  empty: boolean;
}

interface TreeStatus {
  report: (sectionId: string, report: SectionReport | null) => void;
}

const TreeStatusContext = createContext<TreeStatus | null>(null);

/**
 * A section's report to the enclosing tree. The error of the last finished load is kept while the
 * section reloads, so that during a Retry the error row stays with its button busy.
 */
export function useTreeSectionStatus(loading: boolean, error: boolean, empty: boolean): { coordinated: boolean; showError: boolean } {
  const tree = use(TreeStatusContext);
  const sectionId = useId();
  const [lastError, setLastError] = useState(error);
  if (!loading && lastError !== error) setLastError(error);
  const reportedEmpty = !loading && !error && empty;
  useEffect(() => {
    tree?.report(sectionId, { loading, empty: reportedEmpty });
  }, [tree, sectionId, loading, reportedEmpty]);
  useEffect(() => () => tree?.report(sectionId, null), [tree, sectionId]);
  const coordinated = tree !== null;
  return { coordinated, showError: error || (coordinated && loading && lastError) };
}

/** The id of the tree's list, which the row's toggle and current link control. */
export function projectTreeId(projectId: string): string {
  return `sidebar-project-sessions-${projectId}`;
}

export interface SidebarProjectTreeProps {
  projectId: string;
  projectName: string;
  sessionsLoading: boolean;
  hasDragHandle?: boolean;
  /** The project's sessions are loaded, without error, and there are none. */
  sessionsEmpty?: boolean;
  /** Where the focus goes when nothing in the tree can take it. */
  toggleRef?: RefObject<HTMLButtonElement | null>;
  children: ReactNode;
}

const FOCUSABLE_IN_TREE = 'a[href], button:not([disabled]):not([aria-disabled="true"])';

function sameReport(first: SectionReport | undefined, second: SectionReport): boolean {
  return first !== undefined && first.loading === second.loading && first.empty === second.empty;
}

export function SidebarProjectTree({ projectId, projectName, sessionsLoading, hasDragHandle = false, sessionsEmpty = false, toggleRef, children }: SidebarProjectTreeProps) {
  const { t } = useTexts('sidebar');
  const [reports, setReports] = useState<ReadonlyMap<string, SectionReport>>(() => new Map());
  const [mounted, setMounted] = useState(false);
  // Busy until the sections' first reports, which their effects send in the same commit as this one.
  // eslint-disable-next-line react-hooks/set-state-in-effect
  useEffect(() => setMounted(true), []);
  const report = useCallback((sectionId: string, next: SectionReport | null) => {
    setReports((current) => {
      if (next === null ? !current.has(sectionId) : sameReport(current.get(sectionId), next)) return current;
      const updated = new Map(current);
      if (next === null) updated.delete(sectionId);
      else updated.set(sectionId, next);
      return updated;
    });
  }, []);
  const [status] = useState<TreeStatus>(() => ({ report }));

  const sections = [...reports.values()];
  const busy = !mounted || sessionsLoading || sections.some((section) => section.loading);
  const [settled, setSettled] = useState(false);
  if (!busy && !settled) setSettled(true);
  const firstLoad = busy && !settled;
  const empty = !busy && sessionsEmpty && sections.length > 0 && sections.every((section) => section.empty);

  // A Retry that vanishes with its error row leaves the focus on the page's body: it moves back
  // into the tree once the tree has settled.
  const listRef = useRef<HTMLUListElement>(null);
  const retried = useRef<HTMLElement | null>(null);
  const onClickCapture = (event: MouseEvent<HTMLUListElement>) => {
    const button = event.target instanceof Element ? event.target.closest<HTMLElement>('[data-tree-retry]') : null;
    if (button !== null && button === document.activeElement && button.getAttribute('aria-disabled') !== 'true') retried.current = button;
  };
  useEffect(() => {
    const button = retried.current;
    if (busy || button === null) return;
    retried.current = null;
    const focusFell = document.activeElement === null || document.activeElement === document.body;
    if (button.isConnected || !focusFell) return;
    const first = listRef.current?.querySelector<HTMLElement>(FOCUSABLE_IN_TREE) ?? toggleRef?.current ?? null;
    first?.focus({ preventScroll: true });
  }, [busy, toggleRef]);

  return (
    <TreeStatusContext value={status}>
      <ul
        ref={listRef}
        id={projectTreeId(projectId)}
        data-testid="sidebar-project-tree"
        aria-busy={busy || undefined}
        onClickCapture={onClickCapture}
        className={mergeClassNames('flex flex-col gap-px pb-1', hasDragHandle ? 'pl-7' : 'pl-5')}
      >
        {firstLoad ? (
          <li data-testid="sidebar-project-tree-loading" className="flex h-7 items-center px-2">
            <span role="status" className="sr-only">
              {t('loading.project', { name: projectName })}
            </span>
            <Skeleton className="h-4 w-3/4 rounded-md" />
          </li>
        ) : null}
        {empty ? (
          <li data-testid="sidebar-project-tree-empty" className="flex h-7 items-center px-2 text-xs text-faint">
            {t('emptyProject')}
          </li>
        ) : null}
        {children}
      </ul>
    </TreeStatusContext>
  );
}

/** How many rows a section shows before its "Show more" button. */
export const SIDEBAR_SECTION_PREVIEW_COUNT = 3;

/** The sidebar's own nouns of the rows a "Show more" counts; a kind's section gives its noun's words. */
export type ShowMoreNoun = 'sessions' | 'documents';

export interface SidebarShowMoreProps<Item> {
  /** The list's name for assistive technology. */
  label: string;
  /** The rows' noun: one of the sidebar's own, or a kind's words. */
  noun: ShowMoreNoun | { text: string };
  isForcedExpanded?: boolean;
  items: readonly Item[];
  /** One item's row, keyed; only the rows shown are built. */
  children: (item: Item) => ReactNode;
}

/** The first rows, then a button for the rest; once opened (by the member or by force) it stays open. */
export function SidebarShowMore<Item>({ label, noun, isForcedExpanded = false, items, children }: SidebarShowMoreProps<Item>) {
  const { t } = useTexts('sidebar');
  const [opened, setOpened] = useState(isForcedExpanded);
  if (isForcedExpanded && !opened) setOpened(true);
  const hidden = opened ? 0 : Math.max(0, items.length - SIDEBAR_SECTION_PREVIEW_COUNT);
  const rows = (hidden === 0 ? items : items.slice(0, SIDEBAR_SECTION_PREVIEW_COUNT)).map(children);
  return (
    <ul aria-label={label} className="flex flex-col gap-px">
      {rows}
      {hidden > 0 ? (
        <li>
          <button
            type="button"
            aria-label={t('disclosure.showCountMore', { count: hidden, noun: typeof noun === 'string' ? t(`disclosure.nouns.${noun}`) : noun.text })}
            onClick={() => setOpened(true)}
            data-testid="sidebar-show-more"
            className={mergeClassNames('flex h-7 w-full items-center rounded-md px-2 text-xs text-faint hover:text-foreground', FOCUS_RING_CLASSES)}
          >
            {t('disclosure.showMore', { count: hidden })}
          </button>
        </li>
      ) : null}
    </ul>
  );
}
