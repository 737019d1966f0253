// The sections of an unfolded project in the sidebar: automations, documents with their folders,
// Apps, parameter tables and the project's sessions. Each loads its own list (projectTreeLoaders.ts)
// and reports to the tree; a section with nothing in it is left out. This module loads on demand,
// when a project is first unfolded.
import { AppWindow, ChevronRight, Download, File, FileImage, Folder, FolderOpen, Table2, Workflow } from 'lucide-react';
import { useState, type ComponentType, type ReactNode, type RefObject } from 'react';
import { Link } from 'react-router';
import type { AppSummary } from '../../apps/contracts';
import type { AutomationSummary } from '../../automations/contracts';
import type { Chat } from '../../chat/contracts';
import { Button, FOCUS_RING_CLASSES, mergeClassNames, useTexts } from '../../platform';
import { childFolders, type ChildFolder } from '../documents/documentPaths';
import type { Document, DocumentFolder } from '../documents/documentRecords';
import { documentSurfaceId, parameterTableSurfaceId, type SurfaceRef } from '../surfaces/surfaceRefs';
import { projectSurfaceHref } from '../surfaces/workspaceLinks';
import type { SidebarAppActionsMenuProps } from '../surfaces/workspaceParts';
import { isActiveSidebarResource, isActiveSidebarSession, projectResourceSurface, type CurrentNavigationTarget } from './currentNavigation';
import { appReference, AutomationMenuContent, OPTIONS_BUTTON_CLASSES, ROW_LINK_CLASSES, RowFrame, RowMenu, SessionOptions, SessionRowBody } from './PinnedRows';
import { useProjectApps, useProjectAutomations, useProjectDocumentTree, useProjectParameterTables, unavailableParameterPart } from './projectTreeLoaders';
import { SidebarProjectTree, SidebarShowMore, useTreeSectionStatus } from './SidebarProjectTree';
import { RowLink } from './RowLink';
import type { SessionRowOperations } from './sidebarRowMenus';

const TREE_LINK_CLASSES = mergeClassNames(ROW_LINK_CLASSES, 'h-7');
const HEADING_CLASSES = 'flex h-6 items-center px-2 text-[11px] font-medium text-faint';

interface TreeSectionProps {
  testId: string;
  heading: ReactNode;
  /** The error row: its text, and the Retry with its busy state. */
  error: { text: string; retryLabel?: string; busy: boolean; onRetry: () => void } | null;
  children?: ReactNode;
}

function TreeSection({ testId, heading, error, children }: TreeSectionProps) {
  const { t } = useTexts('sidebar');
  return (
    <li data-testid={testId} className="flex flex-col">
      <div className={HEADING_CLASSES}>{heading}</div>
      {error === null ? null : (
        <div role="alert" data-testid={`${testId}-error`} className="flex items-center gap-2 px-2 py-1 text-xs text-destructive">
          <span className="min-w-0 flex-1">{error.text}</span>
          <Button
            type="button"
            size="sm"
            variant="outline"
            data-tree-retry=""
            aria-label={error.retryLabel}
            aria-busy={error.busy || undefined}
            aria-disabled={error.busy || undefined}
            onClick={() => {
              if (!error.busy) error.onRetry();
            }}
            className="h-6 px-2 text-xs"
          >
            {t('actions.retry')}
          </Button>
        </div>
      )}
      {children}
    </li>
  );
}

/** A row of the tree that links to a surface of the project. */
function TreeLinkRow({ testId, to, title, active, icon, children, action }: { testId: string; to: string; title: string; active: boolean; icon: ReactNode; children: ReactNode; action?: ReactNode }) {
  return (
    <RowFrame testId={testId} active={active}>
      <RowLink to={to} title={title} draggable={false} aria-current={active ? 'page' : undefined} className={TREE_LINK_CLASSES}>
        {icon}
        <span className="min-w-0 flex-1 truncate">{children}</span>
      </RowLink>
      {action}
    </RowFrame>
  );
}

/** The section's display: left out when loaded empty, nothing of its own while first loading. */
function sectionShape(status: 'loading' | 'ready' | 'error', items: readonly unknown[] | null) {
  const loading = status === 'loading';
  const error = status === 'error';
  const empty = (items?.length ?? 0) === 0;
  return { loading, error, empty };
}

export interface AutomationTreeProps {
  projectId: string;
  target: CurrentNavigationTarget;
  pinnedAutomationIds: ReadonlySet<string>;
  pinningAutomationIds: ReadonlySet<string>;
  onTogglePin?: (automation: AutomationSummary & { projectId: string }, pinned: boolean) => void;
  onEditDetails?: (automation: AutomationSummary & { projectId: string }) => void;
}

export function SidebarProjectAutomations({ projectId, target, pinnedAutomationIds, pinningAutomationIds, onTogglePin, onEditDetails }: AutomationTreeProps) {
  const { t } = useTexts('sidebar');
  const { inventory, retry } = useProjectAutomations(projectId);
  const automations = inventory.value;
  const shape = sectionShape(inventory.status, automations);
  const { showError } = useTreeSectionStatus(shape.loading, shape.error, shape.empty);
  if (!showError && shape.empty) return null;
  const current = projectResourceSurface(target, projectId);
  return (
    <TreeSection
      testId="sidebar-tree-automations"
      heading={t('sections.automations')}
      error={showError ? { text: t('unavailable.automations'), retryLabel: t('automation.retryLoading'), busy: shape.loading, onRetry: retry } : null}
    >
      {automations && automations.length > 0 ? (
        <SidebarShowMore label={t('sections.automations')} noun="automations" isForcedExpanded={current?.startsWith('automation:') === true} items={automations}>
          {(summary) => {
            const automation = { ...summary, projectId };
            const pinned = pinnedAutomationIds.has(automation.id);
            const pinning = pinningAutomationIds.has(automation.id);
            return (
              <TreeLinkRow
                key={automation.id}
                testId={`sidebar-tree-automation-${automation.id}`}
                to={projectSurfaceHref(projectId, `automation:${automation.id}`)}
                title={automation.name}
                active={isActiveSidebarResource(target, `automation:${automation.id}`, { collection: 'projects', projectId }, pinned)}
                icon={<Workflow aria-hidden="true" />}
                action={
                  <RowMenu name={automation.name} testId={`sidebar-tree-automation-options-${automation.id}`}>
                    <AutomationMenuContent
                      automationId={automation.id}
                      pinned={pinned}
                      pinning={pinning}
                      onTogglePin={onTogglePin ? () => onTogglePin(automation, !pinned) : undefined}
                      onEditDetails={() => onEditDetails?.(automation)}
                    />
                  </RowMenu>
                }
              >
                {automation.name}
                {automation.enabled ? null : <span className="ml-1 text-xs text-faint">{t('automation.paused')}</span>}
              </TreeLinkRow>
            );
          }}
        </SidebarShowMore>
      ) : null}
    </TreeSection>
  );
}

function DocumentIcon({ viewerKind }: { viewerKind: string }) {
  if (viewerKind === 'image') return <FileImage aria-hidden="true" />;
  if (viewerKind === 'download') return <Download aria-hidden="true" />;
  return <File aria-hidden="true" />;
}

function DocumentRow({ projectId, document, activeSurface }: { projectId: string; document: Document; activeSurface: SurfaceRef | null }) {
  const surface = documentSurfaceId(document.id);
  return (
    <TreeLinkRow
      testId={`sidebar-tree-document-${document.id}`}
      to={projectSurfaceHref(projectId, surface)}
      title={document.path}
      active={activeSurface === surface}
      icon={<DocumentIcon viewerKind={document.viewerKind} />}
    >
      {document.name}
    </TreeLinkRow>
  );
}

export interface SidebarDocumentFolderProps {
  projectId: string;
  folder: ChildFolder;
  documents: readonly Document[];
  folders: readonly DocumentFolder[];
  activeSurface: SurfaceRef | null;
  expandedFolders: ReadonlySet<string>;
  onToggle: (path: string) => void;
}

type FolderEntry = { kind: 'folder'; folder: ChildFolder } | { kind: 'document'; document: Document };

/** What a folder (or the root) holds: its sub-folders, then its own documents. */
function folderEntries(documents: readonly Document[], folders: readonly DocumentFolder[], path: string): FolderEntry[] {
  const lowerPath = path.toLowerCase();
  return [
    ...childFolders(folders, documents, path).map((folder): FolderEntry => ({ kind: 'folder', folder })),
    ...documents.filter((document) => document.folder.toLowerCase() === lowerPath).map((document): FolderEntry => ({ kind: 'document', document })),
  ];
}

/** The row of one entry of a folder. */
function folderEntryRow(props: Omit<SidebarDocumentFolderProps, 'folder'>, entry: FolderEntry): ReactNode {
  if (entry.kind === 'folder') return <SidebarDocumentFolder key={`folder:${entry.folder.path}`} {...props} folder={entry.folder} />;
  return <DocumentRow key={entry.document.id} projectId={props.projectId} document={entry.document} activeSurface={props.activeSurface} />;
}

export function SidebarDocumentFolder(props: SidebarDocumentFolderProps) {
  const { folder, expandedFolders, onToggle } = props;
  const open = expandedFolders.has(folder.path);
  const contentId = `sidebar-folder-${props.projectId}-${folder.path}`;
  return (
    <li data-testid={`sidebar-tree-folder-${folder.path}`} className="flex flex-col">
      <button
        type="button"
        title={folder.path}
        aria-expanded={open}
        aria-controls={contentId}
        onClick={() => onToggle(folder.path)}
        className={mergeClassNames(TREE_LINK_CLASSES, 'w-full text-left hover:bg-secondary-hover')}
      >
        <ChevronRight aria-hidden="true" className={mergeClassNames('size-3! transition-transform', open && 'rotate-90')} />
        {open ? <FolderOpen aria-hidden="true" /> : <Folder aria-hidden="true" />}
        <span className="min-w-0 flex-1 truncate">{folder.name}</span>
      </button>
      {open ? (
        <ul id={contentId} className="flex flex-col gap-px pl-4">
          {folderEntries(props.documents, props.folders, folder.path).map((entry) => folderEntryRow(props, entry))}
        </ul>
      ) : null}
    </li>
  );
}

export function SidebarProjectDocuments({ projectId, target }: { projectId: string; target: CurrentNavigationTarget }) {
  const { t } = useTexts('sidebar');
  const { inventory, retry } = useProjectDocumentTree(projectId);
  const tree = inventory.value;
  const documents = tree?.documents ?? [];
  const folders = tree?.folders ?? [];
  const shape = sectionShape(inventory.status, documents.length > 0 || folders.length > 0 ? [true] : []);
  const { showError } = useTreeSectionStatus(shape.loading, shape.error, shape.empty);
  const [expandedFolders, setExpandedFolders] = useState<ReadonlySet<string>>(() => new Set());
  if (!showError && shape.empty) return null;
  const activeSurface = projectResourceSurface(target, projectId);
  const onToggle = (path: string) =>
    setExpandedFolders((current) => {
      const next = new Set(current);
      if (!next.delete(path)) next.add(path);
      return next;
    });
  const surfaceOpen = activeSurface === 'documents';
  const rowProps = { projectId, documents, folders, activeSurface, expandedFolders, onToggle };
  const rows = folderEntries(documents, folders, '');
  return (
    <TreeSection
      testId="sidebar-tree-documents"
      heading={
        <Link
          to={projectSurfaceHref(projectId, 'documents')}
          aria-current={surfaceOpen ? 'page' : undefined}
          className={mergeClassNames('rounded-sm hover:text-foreground aria-[current=page]:text-foreground', FOCUS_RING_CLASSES)}
        >
          {t('sections.documents')}
        </Link>
      }
      error={showError ? { text: t('unavailable.documents'), busy: shape.loading, onRetry: retry } : null}
    >
      {rows.length > 0 ? (
        <SidebarShowMore label={t('sections.documents')} noun="documents" isForcedExpanded={surfaceOpen || activeSurface?.startsWith('document:') === true} items={rows}>
          {(entry) => folderEntryRow(rowProps, entry)}
        </SidebarShowMore>
      ) : null}
    </TreeSection>
  );
}

export function SidebarProjectApps({
  projectId,
  target,
  pinnedAppIds,
  AppActionsMenu,
}: {
  projectId: string;
  target: CurrentNavigationTarget;
  pinnedAppIds: ReadonlySet<string>;
  AppActionsMenu: ComponentType<SidebarAppActionsMenuProps>;
}) {
  const { t } = useTexts('sidebar');
  const { inventory, retry } = useProjectApps(projectId);
  const apps: readonly AppSummary[] | null = inventory.value;
  const shape = sectionShape(inventory.status, apps);
  const { showError } = useTreeSectionStatus(shape.loading, shape.error, shape.empty);
  if (!showError && shape.empty) return null;
  const current = projectResourceSurface(target, projectId);
  return (
    <TreeSection testId="sidebar-tree-apps" heading={t('sections.apps')} error={showError ? { text: t('unavailable.apps'), busy: shape.loading, onRetry: retry } : null}>
      {apps && apps.length > 0 ? (
        <SidebarShowMore label={t('sections.apps')} noun="apps" isForcedExpanded={current?.startsWith('app:') === true} items={apps}>
          {(app) => {
            const surface: SurfaceRef = `app:${appReference(app)}`;
            return (
              <TreeLinkRow
                key={app.id}
                testId={`sidebar-tree-app-${app.id}`}
                to={projectSurfaceHref(projectId, surface)}
                title={app.name}
                active={isActiveSidebarResource(target, surface, { collection: 'projects', projectId }, pinnedAppIds.has(app.id))}
                icon={<AppWindow aria-hidden="true" />}
                action={<AppActionsMenu app={app} className={OPTIONS_BUTTON_CLASSES} />}
              >
                {app.name}
              </TreeLinkRow>
            );
          }}
        </SidebarShowMore>
      ) : null}
    </TreeSection>
  );
}

export function SidebarProjectParameterTables({ projectId, target }: { projectId: string; target: CurrentNavigationTarget }) {
  const { t } = useTexts('sidebar');
  const { inventory, retry } = useProjectParameterTables(projectId);
  const tables = inventory.value;
  const shape = sectionShape(inventory.status, tables);
  const { showError } = useTreeSectionStatus(shape.loading, shape.error, shape.empty);
  if (!showError && shape.empty) return null;
  const current = projectResourceSurface(target, projectId);
  const part = unavailableParameterPart(inventory.failure);
  const errorText = part === 'drafts' ? t('unavailable.parameterDrafts') : part === 'tables' ? t('unavailable.savedParameterTables') : t('unavailable.parameterTables');
  return (
    <TreeSection
      testId="sidebar-tree-parameter-tables"
      heading={t('sections.parameterTables')}
      error={showError ? { text: errorText, busy: shape.loading, onRetry: retry } : null}
    >
      {tables && tables.length > 0 ? (
        <SidebarShowMore label={t('sections.parameterTables')} noun="parameterTables" isForcedExpanded={current?.startsWith('parameter-table:') === true} items={tables}>
          {(table) => {
            const surface = parameterTableSurfaceId(table.id);
            return (
              <TreeLinkRow
                key={table.id}
                testId={`sidebar-tree-parameter-table-${table.id}`}
                to={projectSurfaceHref(projectId, surface)}
                title={table.name}
                active={current === surface}
                icon={<Table2 aria-hidden="true" />}
              >
                {table.name}
              </TreeLinkRow>
            );
          }}
        </SidebarShowMore>
      ) : null}
    </TreeSection>
  );
}

export interface TreeSessionsProps {
  sessions: readonly Chat[] | null;
  sessionsError: boolean;
  sessionsLoading: boolean;
  onRetrySessions: () => void;
  target: CurrentNavigationTarget;
  pinnedChatIds: ReadonlySet<string>;
  operations: SessionRowOperations | null;
}

function TreeSessions({ sessions, sessionsError, sessionsLoading, onRetrySessions, target, pinnedChatIds, operations }: TreeSessionsProps) {
  const { t } = useTexts('sidebar');
  const failedUnknown = sessions === null && sessionsError;
  if (!failedUnknown && (sessions === null || sessions.length === 0)) return null;
  const openInTree = target.kind === 'session' && (sessions ?? []).some((session) => session.id === target.sessionId);
  return (
    <TreeSection
      testId="sidebar-tree-sessions"
      heading={t('sections.sessions')}
      error={failedUnknown ? { text: t('unavailable.sessions'), busy: sessionsLoading, onRetry: onRetrySessions } : null}
    >
      {sessions && sessions.length > 0 ? (
        <SidebarShowMore label={t('sections.sessions')} noun="sessions" isForcedExpanded={openInTree} items={sessions}>
          {(session) => {
            const pinned = pinnedChatIds.has(session.id);
            return (
              <RowFrame key={session.id} testId={`sidebar-tree-session-${session.id}`} active={isActiveSidebarSession(target, session.id, 'projects', pinned)}>
                <SessionRowBody session={session} collection="projects" animated />
                {operations ? (
                  <SessionOptions session={session} pinned={pinned} showPinItem operations={operations} testId={`sidebar-tree-session-options-${session.id}`} />
                ) : null}
              </RowFrame>
            );
          }}
        </SidebarShowMore>
      ) : null}
    </TreeSection>
  );
}

export interface ProjectTreeContentProps extends TreeSessionsProps, Omit<AutomationTreeProps, 'target'> {
  projectName: string;
  hasDragHandle: boolean;
  pinnedAppIds: ReadonlySet<string>;
  AppActionsMenu: ComponentType<SidebarAppActionsMenuProps>;
  toggleRef: RefObject<HTMLButtonElement | null>;
}

/** The whole tree of one unfolded project, its sections in order. */
export function ProjectTreeContent(props: ProjectTreeContentProps) {
  const { projectId, projectName, sessions, sessionsError, sessionsLoading, hasDragHandle, target, toggleRef } = props;
  return (
    <SidebarProjectTree
      projectId={projectId}
      projectName={projectName}
      sessionsLoading={sessions === null && sessionsLoading}
      hasDragHandle={hasDragHandle}
      sessionsEmpty={sessions !== null && !sessionsError && sessions.length === 0}
      toggleRef={toggleRef}
    >
      <SidebarProjectAutomations
        projectId={projectId}
        target={target}
        pinnedAutomationIds={props.pinnedAutomationIds}
        pinningAutomationIds={props.pinningAutomationIds}
        onTogglePin={props.onTogglePin}
        onEditDetails={props.onEditDetails}
      />
      <SidebarProjectDocuments projectId={projectId} target={target} />
      <SidebarProjectApps projectId={projectId} target={target} pinnedAppIds={props.pinnedAppIds} AppActionsMenu={props.AppActionsMenu} />
      <SidebarProjectParameterTables projectId={projectId} target={target} />
      <TreeSessions {...props} />
    </SidebarProjectTree>
  );
}
