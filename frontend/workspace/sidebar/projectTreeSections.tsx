// The sections of an unfolded project in the sidebar: the documents with their folders (the tree's
// own) and one for each surface kind that has one (the rows of its inventory), in their order, then
// the project's sessions. Each loads its own list (projectTreeLoaders.ts) and reports to the tree; a
// section with nothing in it is left out. This module loads on demand, when a project is first
// unfolded.
import { ChevronRight, Download, File, FileImage, Folder, FolderOpen } from 'lucide-react';
import { useMemo, useState, type ReactNode, type RefObject } from 'react';
import { Link } from 'react-router';
import type { Chat } from '../../chat/contracts';
import { useTexts } from '../../platform/i18n';
import { Button, FOCUS_RING_CLASSES, mergeClassNames } from '../../platform/ui';
import { childFolders, type ChildFolder } from '../documents/documentPaths';
import type { Document, DocumentFolder } from '../documents/documentRecords';
import { useSurfaceKinds } from '../surfaces/SurfaceKindsProvider';
import type { AnySurfaceKind, SurfaceSidebarDefinition, SurfaceSidebarRequests } from '../surfaces/surfaceKinds';
import { documentSurfaceId, type SurfaceRef } from '../surfaces/surfaceRefs';
import { projectSurfaceHref } from '../surfaces/workspaceLinks';
import { isActiveSidebarResource, isActiveSidebarSession, projectResourceSurface, type CurrentNavigationTarget } from './currentNavigation';
import { ROW_LINK_CLASSES, RowFrame, SessionOptions, SessionRowBody } from './PinnedRows';
import { OPTIONS_BUTTON_CLASSES } from './RowMenu';
import { useKindSidebarList, useProjectDocumentTree } from './projectTreeLoaders';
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

interface KindTreeSectionProps {
  projectId: string;
  target: CurrentNavigationTarget;
  definition: AnySurfaceKind;
  sidebar: SurfaceSidebarDefinition<unknown>;
  requests: SurfaceSidebarRequests;
}

/** A kind's section of the tree: its inventory's rows, each linking to its surface. */
function KindTreeSection({ projectId, target, definition, sidebar, requests }: KindTreeSectionProps) {
  const kinds = useSurfaceKinds();
  const { t } = useTexts('sidebar');
  const { inventory, retry } = useKindSidebarList(projectId, definition);
  const items: readonly unknown[] | null = inventory.value;
  const shape = sectionShape(inventory.status, items);
  const { showError } = useTreeSectionStatus(shape.loading, shape.error, shape.empty);
  if (!showError && shape.empty) return null;
  const current = projectResourceSurface(target, projectId);
  const { Mark, Actions } = sidebar;
  const Icon = sidebar.icon ?? definition.icon;
  const rows = (items ?? []).flatMap((item) => {
    const row = sidebar.row(item);
    return row === null ? [] : [{ item, row }];
  });
  return (
    <TreeSection
      testId={`sidebar-tree-${sidebar.testIds.section}`}
      heading={sidebar.heading(t)}
      error={showError ? { text: sidebar.unavailable(t, inventory.failure), retryLabel: sidebar.retryLabel?.(t), busy: shape.loading, onRetry: retry } : null}
    >
      {rows.length > 0 ? (
        <SidebarShowMore label={sidebar.heading(t)} noun={{ text: sidebar.noun(t) }} isForcedExpanded={current?.startsWith(`${definition.kind}:`) === true} items={rows}>
          {({ item, row }) => {
            const surface = definition.ref(row.id);
            const pinKey = definition.pin?.key(item);
            const pinned = pinKey !== undefined && requests.pinned.has(pinKey);
            const pinning = pinKey !== undefined && requests.pinning.has(pinKey);
            return (
              <TreeLinkRow
                key={row.itemId}
                testId={`sidebar-tree-${sidebar.testIds.row}-${row.itemId}`}
                to={projectSurfaceHref(projectId, surface, undefined, kinds)}
                title={row.title ?? row.name}
                active={isActiveSidebarResource(target, surface, { collection: 'projects', projectId }, pinned)}
                icon={<Icon aria-hidden="true" />}
                action={
                  Actions === undefined ? undefined : (
                    <Actions kind={definition.kind} item={item} projectId={projectId} pinned={pinned} pinning={pinning} requests={requests} optionsClassName={OPTIONS_BUTTON_CLASSES} />
                  )
                }
              >
                {row.name}
                {Mark === undefined ? null : <Mark item={item} />}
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

/** The documents' section, with their folders: the tree's own, between the kinds' sections by its order. */
export function SidebarProjectDocuments({ projectId, currentSurface }: { projectId: string; currentSurface: SurfaceRef | null }) {
  const { t } = useTexts('sidebar');
  const { inventory, retry } = useProjectDocumentTree(projectId);
  const tree = inventory.value;
  const documents = tree?.documents ?? [];
  const folders = tree?.folders ?? [];
  const shape = sectionShape(inventory.status, documents.length > 0 || folders.length > 0 ? [true] : []);
  const { showError } = useTreeSectionStatus(shape.loading, shape.error, shape.empty);
  const [expandedFolders, setExpandedFolders] = useState<ReadonlySet<string>>(() => new Set());
  if (!showError && shape.empty) return null;
  const activeSurface = currentSurface;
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

export interface ProjectTreeContentProps extends TreeSessionsProps {
  projectId: string;
  projectName: string;
  hasDragHandle: boolean;
  /** What the rows of the kinds' sections ask of the sidebar. */
  requests: SurfaceSidebarRequests;
  toggleRef: RefObject<HTMLButtonElement | null>;
}

/** The tree's own section (the documents with their folders) or a kind's, in their order. */
type TreeSectionEntry = { of: 'documents'; order: number } | { of: AnySurfaceKind; order: number; sidebar: SurfaceSidebarDefinition<unknown> };

/** Where the documents' section stands among the kinds' sections. */
const DOCUMENTS_SECTION_ORDER = 20;

function treeSections(kinds: readonly AnySurfaceKind[]): TreeSectionEntry[] {
  const ofKinds = kinds.flatMap((definition): TreeSectionEntry[] => {
    const sidebar = definition.sidebar as SurfaceSidebarDefinition<unknown> | undefined;
    return sidebar === undefined ? [] : [{ of: definition, order: sidebar.order, sidebar }];
  });
  return [{ of: 'documents' as const, order: DOCUMENTS_SECTION_ORDER }, ...ofKinds].sort((first, second) => first.order - second.order);
}

/** The whole tree of one unfolded project: the kinds' sections in their order, then the sessions. */
export function ProjectTreeContent(props: ProjectTreeContentProps) {
  const { projectId, projectName, sessions, sessionsError, sessionsLoading, hasDragHandle, target, toggleRef } = props;
  const kinds = useSurfaceKinds();
  const sections = useMemo(() => treeSections(kinds.list), [kinds]);
  const currentSurface = projectResourceSurface(target, projectId);
  return (
    <SidebarProjectTree
      projectId={projectId}
      projectName={projectName}
      sessionsLoading={sessions === null && sessionsLoading}
      hasDragHandle={hasDragHandle}
      sessionsEmpty={sessions !== null && !sessionsError && sessions.length === 0}
      toggleRef={toggleRef}
    >
      {sections.map((section) =>
        section.of === 'documents' ? (
          <SidebarProjectDocuments key="documents" projectId={projectId} currentSurface={currentSurface} />
        ) : (
          <KindTreeSection key={section.of.kind} projectId={projectId} target={target} definition={section.of} sidebar={section.sidebar} requests={props.requests} />
        ),
      )}
      <TreeSessions {...props} />
    </SidebarProjectTree>
  );
}
