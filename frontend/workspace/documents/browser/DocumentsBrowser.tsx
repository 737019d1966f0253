// A project's documents as a table of folders and files with its header (title or breadcrumb,
// search, type filter, new folder, upload, columns), selection with bulk move and delete, drag of
// a document onto a folder, drop of files to upload, infinite paging and the dialogs of each row.
// What the table shows is worked out by `composeDocumentTable`; this composes and draws the rows
// in view (the table names its full row count and each drawn row its position).
import { ArrowDown, ArrowLeft, ArrowUp, Columns3, Ellipsis, FolderPlus, Upload, X } from 'lucide-react';
import { Fragment, useCallback, useEffect, useMemo, useReducer, useState, type ComponentType, type ReactNode } from 'react';
import { invalidateProjectDocuments } from '../../../platform/cache';
import { downloadApiFile } from '../../../platform/files';
import { useTexts, useUiLanguage } from '../../../platform/i18n';
import {
  Button,
  Checkbox,
  DropdownMenu,
  DropdownMenuCheckboxItem,
  DropdownMenuContent,
  DropdownMenuItem,
  DropdownMenuLabel,
  DropdownMenuSeparator,
  DropdownMenuTrigger,
  ExpandableSearchField,
  Table,
  TableBody,
  TableHead,
  TableHeader,
  TableRow,
  UndrawnRows,
  toast,
  useTableRowWindow,
} from '../../../platform/ui';
import { permissionDeniedProps } from '../../projects/projectPermissions';
import { useProjectPermissions } from '../../projects/useProjectPermissions';
import type { Document } from '../documentRecords';
import { documentContentUrl, moveProjectDocument } from '../documentsClient';
import { discardDocumentUpload, pruneListedDocumentUploads, retryDocumentUpload, useDocumentUploads } from '../documentUploads';
import { filesFromDataTransfer, type FileSelection } from '../droppedFiles';
import { documentFailureMessage, failureMessage } from './documentActions';
import {
  BulkDocumentsDialog,
  DeleteDocumentDialog,
  DeleteFolderDialog,
  DocumentFolderDialog,
  MoveDocumentDialog,
  RenameDocumentDialog,
  type DocumentDialogContext,
} from './DocumentDialogs';
import { DocumentFolderRow, DocumentRow, DocumentsPageLoader, DocumentUploadRow } from './DocumentRows';
import { DocumentsDropZone, DocumentsEmptyState, DocumentsSearchEmptyState, DocumentTypeFilter, FolderEmptyState } from './DocumentStates';
import {
  ancestorsOf,
  composeDocumentTable,
  DOCUMENT_COLUMNS,
  FOLDER_TYPE_FILTER,
  sortDocumentRows,
  visibleDocumentColumns,
  type DocumentColumn,
  type DocumentSort,
  type FolderTableEntry,
  type OptionalDocumentColumn,
} from './documentTable';
import { documentDropMove, documentsBrowserReducer, initialDocumentsBrowserState, openDialog, type BrowserDialog } from './documentsBrowserState';
import { useDocumentListing, useLibraryFolders } from './useDocumentListing';

export const DOCUMENT_EDIT_PERMISSION = 'document.edit';
const SEARCH_MAX_LENGTH = 120;

export interface DocumentsBrowserProps {
  projectId: string;
  folderNavigation: { folder: string; onNavigate: (path: string) => void };
  /** The host's search field; without it the browser shows and keeps its own. */
  search?: { value: string; onChange: (value: string) => void };
  onRequestUpload: (folder: string, selection?: FileSelection) => void;
  onOpenDocument: (document: Document) => void;
  /** The link of a document's own surface. */
  documentHref: (document: Document) => string;
  onChanged?: () => void;
  emptyDescription?: string;
  titleDescription?: string;
  titleDescriptionPrefix?: string;
  titleDescriptionIcon?: ReactNode;
}

const COLUMN_TEXT_KEYS = {
  name: 'documents.browser.columnName',
  type: 'documents.browser.columnType',
  size: 'documents.browser.columnSize',
  location: 'documents.browser.columnLocation',
  created: 'documents.browser.columnCreated',
} as const;

export function DocumentsBrowser(props: DocumentsBrowserProps) {
  const { projectId, folderNavigation, onRequestUpload, onOpenDocument, documentHref, onChanged } = props;
  const folder = folderNavigation.folder;
  const { t } = useTexts('projects');
  const language = useUiLanguage();
  const permissions = useProjectPermissions(projectId);
  const deniedReason = permissions.deniedReason(DOCUMENT_EDIT_PERMISSION);
  const denied = permissionDeniedProps(deniedReason);

  const [state, dispatch] = useReducer(documentsBrowserReducer, { projectId, folder, searchText: props.search?.value ?? '' }, initialDocumentsBrowserState);
  const { ownSearch, typeFilter, sort, columnOverrides, selected } = state;
  const searchText = props.search?.value ?? ownSearch;
  const hostSearch = props.search?.onChange;
  const setOwnSearch = useCallback((text: string) => dispatch({ type: 'searched', text }), []);
  const setSearchText = hostSearch ?? setOwnSearch;
  const setTypeFilter = useCallback((value: string) => dispatch({ type: 'filtered', typeFilter: value }), []);
  const open = (dialog: BrowserDialog) => dispatch({ type: 'dialogOpened', dialog });
  const closer = (kind: BrowserDialog['kind']) => () => dispatch({ type: 'dialogClosed', kind });
  // A new folder clears the search and the filter; any change of what is shown empties the selection.
  if (state.view.projectId !== projectId || state.view.folder !== folder || state.view.searchText !== searchText) {
    dispatch({ type: 'viewed', view: { projectId, folder, searchText } });
  }

  const query = searchText.trim();
  const extension = typeFilter !== '' && typeFilter !== FOLDER_TYPE_FILTER ? typeFilter : '';
  const listing = useDocumentListing(projectId, folder, query, typeFilter !== FOLDER_TYPE_FILTER, extension);
  const folders = useLibraryFolders(projectId);
  const uploads = useDocumentUploads(projectId);

  useEffect(() => {
    pruneListedDocumentUploads(projectId, listing.items);
  }, [projectId, listing.items]);

  const table = useMemo(
    () => composeDocumentTable({ listing: listing.items, folders: folders.folders, uploads, folder, query, typeFilter, folderTypeLabel: t('documents.browser.folderType') }),
    [listing.items, folders.folders, uploads, folder, query, typeFilter, t],
  );
  const rows = useMemo(
    () => sortDocumentRows(table.rows, sort, { folderType: t('documents.browser.folderType'), fileType: t('documents.browser.fileType') }, language),
    [table.rows, sort, t, language],
  );
  const [scroller, setScroller] = useState<HTMLElement | null>(null);
  const tableRef = useCallback((element: HTMLTableElement | null) => setScroller(element?.parentElement ?? null), []);
  const rowKey = useCallback((index: number) => rows[index]?.key ?? String(index), [rows]);
  const { drawn, spaceBelow, measureRow, bodyRef, bodyEvents } = useTableRowWindow(rows.length, rowKey, scroller);
  const columns = visibleDocumentColumns(columnOverrides, table.searching);
  const columnCount = 2 + DOCUMENT_COLUMNS.filter((column) => column !== 'name' && columns[column]).length + 1;

  const hasMore = listing.cursor !== null;
  const failed = listing.error !== null || folders.error !== null;
  const nothingShown = rows.length === 0 && table.uploadRows.length === 0;
  const pending = uploads.some((upload) => upload.status !== 'complete');
  const atRoot = folder === '';
  const loading = listing.loading || folders.loading;

  const navigate = useCallback(
    (path: string) => {
      setTypeFilter('');
      setSearchText('');
      folderNavigation.onNavigate(path);
    },
    [folderNavigation, setSearchText, setTypeFilter],
  );

  const afterChange = useCallback(() => {
    onChanged?.();
    folders.reload();
    invalidateProjectDocuments(projectId);
  }, [onChanged, folders, projectId]);
  const dialogContext: DocumentDialogContext = useMemo(() => ({ projectId, afterChange }), [projectId, afterChange]);

  const requestUpload = () => onRequestUpload(folder);
  const newFolder = () => open({ kind: 'folder', target: { mode: 'create', parent: folder } });

  const dropDocumentOnFolder = (target: FolderTableEntry, documentId: string) => {
    const move = documentDropMove(target, documentId, [table.documents, listing.items]);
    if (move === null) return;
    moveProjectDocument(projectId, move.document.id, move.path).then(
      () => {
        afterChange();
        toast.success(t('documents.browser.documentMoved'));
      },
      (error: unknown) => toast.error(t('documents.browser.moveFailed'), documentFailureMessage(error, t('documents.browser.tryAgain'))),
    );
  };

  const dropFiles = (transfer: DataTransfer) => {
    if (deniedReason !== undefined) return;
    filesFromDataTransfer(transfer).then(
      (selection) => onRequestUpload(folder, selection),
      () => toast.error(t('documents.browser.importFailedTitle'), t('documents.browser.importFailedDescription')),
    );
  };

  const download = (document: Document) => {
    downloadApiFile(documentContentUrl(projectId, document.id, { download: true }), document.name, { uncorrelated: true }).catch((error: unknown) =>
      toast.error(t('documents.browser.downloadFailed'), failureMessage(error, t('documents.browser.tryAgain'))),
    );
  };

  const retry = () => {
    if (folders.error !== null) folders.reload();
    if (listing.error !== null || hasMore) listing.loadMore();
  };
  const clearSearch = () => {
    setSearchText('');
    setTypeFilter('');
  };

  let body: ReactNode;
  let showHeader = true;
  const emptyActions = { deniedReason, onUpload: requestUpload, onNewFolder: newFolder };
  if (!table.searching && nothingShown && !failed && atRoot && (loading || hasMore)) {
    showHeader = false;
    body = <DocumentsEmptyState loading uploadLabel={t('documents.browser.uploadDocument')} {...emptyActions} />;
  } else if (!table.searching && nothingShown && !failed && !pending && atRoot && folders.folders.length === 0) {
    showHeader = false;
    body = <DocumentsEmptyState loading={false} description={props.emptyDescription} uploadLabel={t('documents.browser.uploadDocument')} {...emptyActions} />;
  } else if (!table.searching && nothingShown && !failed && !pending && !loading && !hasMore) {
    body = <FolderEmptyState uploadLabel={t('documents.browser.upload')} {...emptyActions} />;
  } else {
    const displayedIds = table.documents.map((document) => document.id);
    const selectedShown = displayedIds.filter((id) => selected.has(id)).length;
    const allState = selectedShown === 0 ? false : selectedShown === displayedIds.length ? true : 'indeterminate';
    const uploadingCount = uploads.filter((upload) => upload.status === 'uploading').length;
    const failedCount = uploads.filter((upload) => upload.status === 'failed').length;
    const footerCount = rows.length + table.uploadRows.length;
    const searchEmpty = table.searching && nothingShown && !loading && !failed && !hasMore;
    const showLoader = loading || failed || hasMore;
    // Row positions: the header's row, the uploads', the table's rows, then the last row if any.
    const firstRowIndex = 2 + table.uploadRows.length;
    const lastRowIndex = firstRowIndex + rows.length;
    const rowCount = lastRowIndex - 1 + (searchEmpty || showLoader ? 1 : 0);
    body = (
      <div className="flex min-h-0 flex-1 flex-col">
        <span className="sr-only" role="status" aria-live="polite">
          {pending ? t('documents.browser.uploadStatus', { uploading: uploadingCount, failed: failedCount }) : ''}
        </span>
        <Table ref={tableRef} data-testid="project-documents-table" aria-rowcount={rowCount} containerClassName="min-h-0 flex-1" className="table-fixed">
          <TableHeader className="sticky top-0 z-10 bg-background">
            <TableRow className="hover:bg-transparent" aria-rowindex={1}>
              <TableHead className="w-10">
                <Checkbox
                  aria-label={t('documents.browser.selectAll')}
                  disabled={displayedIds.length === 0}
                  checked={allState}
                  onCheckedChange={(checked) => dispatch({ type: 'allSelected', ids: checked === true ? displayedIds : null })}
                />
              </TableHead>
              {DOCUMENT_COLUMNS.filter((column) => columns[column]).map((column) => (
                <TableHead
                  key={column}
                  aria-sort={sort.column === column ? (sort.direction === 'asc' ? 'ascending' : 'descending') : undefined}
                  className={column === 'name' ? 'w-auto' : column === 'location' ? 'w-32' : 'w-28'}
                >
                  <SortHeading label={t(COLUMN_TEXT_KEYS[column])} column={column} sort={sort} hasMore={hasMore} onSort={(next) => dispatch({ type: 'sorted', sort: next })} />
                </TableHead>
              ))}
              <TableHead className="w-10" />
            </TableRow>
          </TableHeader>
          {table.uploadRows.length > 0 && (
            <TableBody>
              {table.uploadRows.map((upload, index) => (
                <DocumentUploadRow
                  key={upload.id}
                  upload={upload}
                  columns={columns}
                  rowIndex={2 + index}
                  onRetry={() => retryDocumentUpload(upload.id)}
                  onDiscard={() => discardDocumentUpload(upload.id)}
                />
              ))}
            </TableBody>
          )}
          <TableBody ref={bodyRef} {...bodyEvents}>
            {drawn.map(({ index, spaceBefore }) => {
              const row = rows[index];
              if (row === undefined) return null;
              const place = { index, rowIndex: firstRowIndex + index, measure: measureRow };
              return (
                <Fragment key={row.key}>
                  <UndrawnRows height={spaceBefore} columnCount={columnCount} />
                  {row.kind === 'folder' ? (
                    <DocumentFolderRow
                      folder={row.folder}
                      columns={columns}
                      place={place}
                      uploads={table.folderUploads.get(row.folder.path.toLowerCase())}
                      onOpen={() => navigate(row.folder.path)}
                      onRename={() => open({ kind: 'folder', target: { mode: 'rename', folder: row.folder } })}
                      onMove={() => open({ kind: 'move', subject: { kind: 'folder', folder: row.folder } })}
                      onDelete={() => open({ kind: 'deleteFolder', folder: row.folder })}
                      onDropDocument={(id) => dropDocumentOnFolder(row.folder, id)}
                    />
                  ) : (
                    <DocumentRow
                      document={row.document}
                      columns={columns}
                      place={place}
                      href={documentHref(row.document)}
                      selected={selected.has(row.document.id)}
                      onSelect={(on) => dispatch({ type: 'selected', id: row.document.id, on })}
                      onOpen={() => onOpenDocument(row.document)}
                      onDownload={() => download(row.document)}
                      onRename={() => open({ kind: 'rename', document: row.document })}
                      onMove={() => open({ kind: 'move', subject: { kind: 'document', document: row.document } })}
                      onDelete={() => open({ kind: 'deleteDocument', document: row.document })}
                    />
                  )}
                </Fragment>
              );
            })}
            <UndrawnRows height={spaceBelow} columnCount={columnCount} />
            {searchEmpty && (
              <TableRow className="hover:bg-transparent" aria-rowindex={lastRowIndex}>
                <td colSpan={columnCount}>
                  <DocumentsSearchEmptyState filter={typeFilter} query={query} onClear={clearSearch} />
                </td>
              </TableRow>
            )}
            {showLoader && (
              <DocumentsPageLoader columnCount={columnCount} rowIndex={lastRowIndex} loading={listing.loading} failed={failed} onLoadMore={listing.loadMore} onRetry={retry} />
            )}
          </TableBody>
        </Table>
        <p className="border-t px-3 py-2 text-xs text-muted-foreground" data-testid="project-documents-footer">
          {hasMore ? t('documents.browser.itemsLoaded', { count: footerCount }) : t('documents.browser.items', { count: footerCount })}
        </p>
      </div>
    );
  }

  const selectedDocuments = table.documents.filter((document) => selected.has(document.id));

  return (
    <DocumentsDropZone onDropFiles={dropFiles}>
      <div data-testid="project-documents-browser" className="flex min-h-0 flex-1 flex-col gap-2">
        {showHeader && (
          <div className="flex flex-wrap items-center justify-between gap-2 px-1 pt-1">
            {atRoot ? (
              <TitleBlock prefix={props.titleDescriptionPrefix} icon={props.titleDescriptionIcon} description={props.titleDescription} />
            ) : (
              <Breadcrumb folder={folder} onNavigate={navigate} />
            )}
            {selectedDocuments.length > 0 ? (
              <div role="toolbar" aria-label={t('documents.browser.selectedToolbar')} className="flex items-center gap-2">
                <span className="text-sm text-muted-foreground">{t('documents.browser.selectedCount', { count: selectedDocuments.length })}</span>
                <Button type="button" size="sm" variant="outline" disabled={denied !== undefined} {...denied} onClick={() => open({ kind: 'bulk', target: { kind: 'move', documents: selectedDocuments } })}>
                  {t('documents.browser.move')}
                </Button>
                <Button type="button" size="sm" variant="outline" disabled={denied !== undefined} {...denied} onClick={() => open({ kind: 'bulk', target: { kind: 'delete', documents: selectedDocuments } })}>
                  {t('documents.browser.delete')}
                </Button>
                <Button type="button" size="icon" variant="ghost" className="size-8" aria-label={t('documents.browser.clearSelection')} title={t('documents.browser.clearSelection')} onClick={() => dispatch({ type: 'allSelected', ids: null })}>
                  <X aria-hidden="true" />
                </Button>
              </div>
            ) : (
              <div className="flex items-center gap-1.5">
                {props.search === undefined && (
                  <ExpandableSearchField compact label={t('documents.browser.search')} value={ownSearch} onChange={setOwnSearch} maxLength={SEARCH_MAX_LENGTH} />
                )}
                <DocumentTypeFilter value={typeFilter} onChange={setTypeFilter} />
                <IconButton label={t('documents.browser.newFolder')} icon={FolderPlus} deniedReason={deniedReason} onClick={newFolder} />
                <IconButton label={t('documents.browser.upload')} icon={Upload} deniedReason={deniedReason} onClick={requestUpload} />
                <ColumnsMenu columns={columns} onToggle={(column, on) => dispatch({ type: 'columnToggled', column, on })} onReset={() => dispatch({ type: 'columnsReset' })} />
              </div>
            )}
          </div>
        )}
        {body}
      </div>
      <RenameDocumentDialog context={dialogContext} document={openDialog(state, 'rename')?.document ?? null} onClose={closer('rename')} />
      <MoveDocumentDialog context={dialogContext} subject={openDialog(state, 'move')?.subject ?? null} folders={folders.folders} onClose={closer('move')} />
      <DocumentFolderDialog context={dialogContext} target={openDialog(state, 'folder')?.target ?? null} onClose={closer('folder')} />
      <DeleteDocumentDialog context={dialogContext} document={openDialog(state, 'deleteDocument')?.document ?? null} onClose={closer('deleteDocument')} />
      <DeleteFolderDialog context={dialogContext} folder={openDialog(state, 'deleteFolder')?.folder ?? null} folders={folders.folders} onClose={closer('deleteFolder')} />
      <BulkDocumentsDialog
        context={dialogContext}
        target={openDialog(state, 'bulk')?.target ?? null}
        folders={folders.folders}
        onDone={(succeeded) => dispatch({ type: 'bulkDone', succeeded })}
        onClose={closer('bulk')}
      />
    </DocumentsDropZone>
  );
}

function TitleBlock({ prefix, icon, description }: { prefix?: string; icon?: ReactNode; description?: string }) {
  const { t } = useTexts('projects');
  return (
    <div className="flex min-w-0 flex-col">
      <h2 className="text-base font-semibold">{t('documents.browser.title')}</h2>
      {description !== undefined && (
        <p className="flex min-w-0 items-center gap-1 text-xs text-muted-foreground">
          {prefix !== undefined && <span>{prefix}</span>}
          {icon}
          <span className="truncate">{description}</span>
        </p>
      )}
    </div>
  );
}

function Breadcrumb({ folder, onNavigate }: { folder: string; onNavigate: (path: string) => void }) {
  const { t } = useTexts('projects');
  const ancestors = ancestorsOf(folder).slice(1);
  const parent = ancestors.at(-1) ?? '';
  const name = folder.slice(folder.lastIndexOf('/') + 1);
  const parentName = parent === '' ? t('documents.browser.title') : parent.slice(parent.lastIndexOf('/') + 1);
  return (
    <div className="flex min-w-0 items-center gap-1">
      <Button type="button" variant="ghost" size="icon" className="size-8" title={t('documents.browser.back')} aria-label={t('documents.browser.backTo', { name: parentName })} onClick={() => onNavigate(parent)}>
        <ArrowLeft aria-hidden="true" />
      </Button>
      <nav aria-label={t('documents.browser.breadcrumb')} data-testid="project-documents-breadcrumb" className="min-w-0">
        <ol className="flex min-w-0 items-center gap-1 text-sm">
          <li>
            <button type="button" className="rounded-sm px-1 text-muted-foreground hover:text-foreground focus-visible:ring-2 focus-visible:ring-ring focus-visible:outline-none" onClick={() => onNavigate('')}>
              {t('documents.browser.title')}
            </button>
          </li>
          {ancestors.length > 0 && (
            <li className="flex items-center gap-1">
              <span aria-hidden="true">/</span>
              <DropdownMenu>
                <DropdownMenuTrigger asChild>
                  <Button type="button" variant="ghost" size="icon" className="size-6" aria-label={t('documents.browser.showParents')} title={t('documents.browser.showParents')}>
                    <Ellipsis aria-hidden="true" />
                  </Button>
                </DropdownMenuTrigger>
                <DropdownMenuContent align="start">
                  {ancestors.map((path) => (
                    <DropdownMenuItem key={path} onSelect={() => onNavigate(path)}>
                      {path.slice(path.lastIndexOf('/') + 1)}
                    </DropdownMenuItem>
                  ))}
                </DropdownMenuContent>
              </DropdownMenu>
            </li>
          )}
          <li className="flex min-w-0 items-center gap-1">
            <span aria-hidden="true">/</span>
            <span aria-current="page" className="truncate font-medium">
              {name}
            </span>
          </li>
        </ol>
      </nav>
    </div>
  );
}

function IconButton({ label, icon: Icon, deniedReason, onClick }: { label: string; icon: ComponentType<{ 'aria-hidden'?: boolean }>; deniedReason: string | undefined; onClick: () => void }) {
  const denied = permissionDeniedProps(deniedReason);
  return (
    <Button type="button" variant="outline" size="icon" className="size-8" aria-label={label} title={deniedReason ?? label} disabled={denied !== undefined} {...denied} onClick={onClick}>
      <Icon aria-hidden />
    </Button>
  );
}

function SortHeading({ label, column, sort, hasMore, onSort }: { label: string; column: DocumentColumn; sort: DocumentSort; hasMore: boolean; onSort: (sort: DocumentSort) => void }) {
  const { t } = useTexts('projects');
  const active = sort.column === column;
  return (
    <DropdownMenu>
      <DropdownMenuTrigger asChild>
        <button
          type="button"
          aria-label={t('documents.browser.sortBy', { column: label })}
          className="-mx-1 flex items-center gap-1 rounded-sm px-1 hover:text-foreground focus-visible:ring-2 focus-visible:ring-ring focus-visible:outline-none"
        >
          {label}
          {active && (sort.direction === 'asc' ? <ArrowUp className="size-3.5" aria-hidden="true" /> : <ArrowDown className="size-3.5" aria-hidden="true" />)}
        </button>
      </DropdownMenuTrigger>
      <DropdownMenuContent align="start">
        {hasMore && <DropdownMenuLabel className="text-xs text-muted-foreground">{t('documents.browser.sortLoaded')}</DropdownMenuLabel>}
        <DropdownMenuItem onSelect={() => onSort({ column, direction: 'asc' })}>{t('documents.browser.ascending')}</DropdownMenuItem>
        <DropdownMenuItem onSelect={() => onSort({ column, direction: 'desc' })}>{t('documents.browser.descending')}</DropdownMenuItem>
      </DropdownMenuContent>
    </DropdownMenu>
  );
}

function ColumnsMenu({ columns, onToggle, onReset }: { columns: Record<DocumentColumn, boolean>; onToggle: (column: OptionalDocumentColumn, on: boolean) => void; onReset: () => void }) {
  const { t } = useTexts('projects');
  return (
    <DropdownMenu>
      <DropdownMenuTrigger asChild>
        <Button type="button" variant="outline" size="icon" className="size-8" aria-label={t('documents.browser.view')} title={t('documents.browser.view')}>
          <Columns3 aria-hidden="true" />
        </Button>
      </DropdownMenuTrigger>
      <DropdownMenuContent align="end">
        <DropdownMenuLabel>{t('documents.browser.columns')}</DropdownMenuLabel>
        {DOCUMENT_COLUMNS.map((column) => (
          <DropdownMenuCheckboxItem
            key={column}
            checked={columns[column]}
            disabled={column === 'name'}
            onCheckedChange={(checked) => {
              if (column !== 'name') onToggle(column, checked);
            }}
          >
            {t(COLUMN_TEXT_KEYS[column])}
          </DropdownMenuCheckboxItem>
        ))}
        <DropdownMenuSeparator />
        <DropdownMenuItem onSelect={onReset}>{t('documents.browser.resetColumns')}</DropdownMenuItem>
      </DropdownMenuContent>
    </DropdownMenu>
  );
}
