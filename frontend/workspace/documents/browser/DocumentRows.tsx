// The rows of the documents table: uploads still running or failed, folders (which open on a click
// and take dropped document rows), documents, and the last row that loads the next page.
import { Folder, Loader2, MoreHorizontal } from 'lucide-react';
import { useEffect, useRef, useState, type DragEvent, type MouseEvent, type ReactNode } from 'react';
import { useFormatters, useTexts } from '../../../platform/i18n';
import {
  Button,
  Checkbox,
  DropdownMenu,
  DropdownMenuContent,
  DropdownMenuItem,
  DropdownMenuTrigger,
  drawnRowProps,
  mergeClassNames,
  TableCell,
  TableRow,
  type DrawnRowPlace,
} from '../../../platform/ui';
import type { Document } from '../documentRecords';
import { FileTypeIcon } from '../FileTypeIcon';
import type { DocumentUpload } from '../uploadQueue';
import { documentTypeLabel, formatDocumentSize, locationLabel, nameTypeLabel, searchStatusKind, type DocumentColumn, type FolderTableEntry, type FolderUploadState } from './documentTable';

/** The drag data type of a document row dragged onto a folder row. */
export const DOCUMENT_DRAG_TYPE = 'text/qnt-document-id';

/** The page loader starts the next page once it comes this close to the visible area. */
export const PAGE_LOADER_MARGIN_PX = 160;

type Columns = Record<DocumentColumn, boolean>;


function RowMenu({ name, children }: { name: string; children: ReactNode }) {
  const { t } = useTexts('projects');
  return (
    <DropdownMenu>
      <DropdownMenuTrigger asChild>
        <Button
          type="button"
          variant="ghost"
          size="icon"
          aria-label={t('documents.browser.actionsFor', { name })}
          className="size-7 opacity-0 group-focus-within/row:opacity-100 group-hover/row:opacity-100 focus-visible:opacity-100 data-[state=open]:opacity-100 [@media(hover:none)]:opacity-100"
        >
          <MoreHorizontal aria-hidden="true" />
        </Button>
      </DropdownMenuTrigger>
      <DropdownMenuContent align="end">{children}</DropdownMenuContent>
    </DropdownMenu>
  );
}

function OptionalCells({ columns, type, size, location, created }: { columns: Columns; type: ReactNode; size: ReactNode; location: ReactNode; created: ReactNode }) {
  return (
    <>
      {columns.type && <TableCell className="text-muted-foreground">{type}</TableCell>}
      {columns.size && <TableCell className="text-muted-foreground tabular-nums">{size}</TableCell>}
      {columns.location && <TableCell className="max-w-40 truncate text-muted-foreground">{location}</TableCell>}
      {columns.created && <TableCell className="text-muted-foreground">{created}</TableCell>}
    </>
  );
}

export function DocumentUploadRow({ upload, columns, rowIndex, onRetry, onDiscard }: { upload: DocumentUpload; columns: Columns; rowIndex: number; onRetry: () => void; onDiscard: () => void }) {
  const { t } = useTexts('projects');
  const failed = upload.status === 'failed';
  return (
    <TableRow data-testid={`project-document-upload-${upload.id}`} aria-rowindex={rowIndex} className="group/row">
      <TableCell />
      <TableCell>
        <span className="flex min-w-0 items-center gap-2">
          <FileTypeIcon filename={upload.name} />
          <span className="truncate">{upload.name}</span>
        </span>
      </TableCell>
      <OptionalCells
        columns={columns}
        type={nameTypeLabel(upload.name, t('documents.browser.fileType'))}
        size={formatDocumentSize(upload.bytes)}
        location={locationLabel(upload.folder, t('documents.browser.title'))}
        created={
          failed ? (
            <span className="text-destructive" title={upload.error}>
              {t('documents.browser.uploadFailed')}
            </span>
          ) : (
            <span className="flex items-center gap-1.5">
              <Loader2 className="size-3.5 animate-spin" aria-hidden="true" />
              {t('documents.browser.uploading')}
            </span>
          )
        }
      />
      <TableCell className="w-10 text-right">
        {failed && (
          <RowMenu name={upload.name}>
            <DropdownMenuItem onSelect={onRetry}>{t('documents.browser.retry')}</DropdownMenuItem>
            <DropdownMenuItem onSelect={onDiscard}>{t('documents.browser.discard')}</DropdownMenuItem>
          </RowMenu>
        )}
      </TableCell>
    </TableRow>
  );
}

/** Whether a click landed on the row itself rather than on one of its controls. */
function isPlainRowClick(event: MouseEvent<HTMLElement>): boolean {
  return !(event.target instanceof Element && event.target.closest('button, a, input, [role="menuitem"]'));
}

export interface DocumentFolderRowProps {
  folder: FolderTableEntry;
  columns: Columns;
  place?: DrawnRowPlace;
  uploads: FolderUploadState | undefined;
  onOpen: () => void;
  onRename: () => void;
  onMove: () => void;
  onDelete: () => void;
  /** A document row dropped onto the folder. */
  onDropDocument: (documentId: string) => void;
}

export function DocumentFolderRow({ folder, columns, place, uploads, onOpen, onRename, onMove, onDelete, onDropDocument }: DocumentFolderRowProps) {
  const { t } = useTexts('projects');
  const { mediumDate } = useFormatters();
  const [dragOver, setDragOver] = useState(false);
  const pending = uploads !== undefined && uploads.uploading + uploads.failed > 0;
  const carriesDocument = (event: DragEvent) => event.dataTransfer.types.includes(DOCUMENT_DRAG_TYPE);
  const created = pending ? (
    <FolderUploadStatus state={uploads} />
  ) : folder.createdAt !== null && folder.createdAt !== '' ? (
    mediumDate(folder.createdAt)
  ) : (
    '—'
  );
  return (
    <TableRow
      {...drawnRowProps(place)}
      data-testid={`project-hub-document-folder-${folder.path}`}
      data-drop-target={dragOver ? '' : undefined}
      className={mergeClassNames('group/row cursor-pointer', dragOver && 'bg-accent outline-2 -outline-offset-2 outline-primary')}
      onClick={(event) => {
        if (isPlainRowClick(event)) onOpen();
      }}
      onDragOver={(event) => {
        if (!carriesDocument(event)) return;
        event.preventDefault();
        event.stopPropagation();
        event.dataTransfer.dropEffect = 'move';
        setDragOver(true);
      }}
      onDragLeave={() => setDragOver(false)}
      onDrop={(event) => {
        if (!carriesDocument(event)) return;
        event.preventDefault();
        event.stopPropagation();
        setDragOver(false);
        const id = event.dataTransfer.getData(DOCUMENT_DRAG_TYPE);
        if (id !== '') onDropDocument(id);
      }}
    >
      <TableCell />
      <TableCell>
        <button type="button" className="flex min-w-0 items-center gap-2 rounded-sm text-left font-medium focus-visible:ring-2 focus-visible:ring-ring focus-visible:outline-none" aria-label={t('documents.browser.openFolder', { name: folder.name })} onClick={onOpen}>
          <Folder className="size-4 shrink-0 fill-current text-muted-foreground/70" aria-hidden="true" />
          <span className="truncate">{folder.name}</span>
        </button>
      </TableCell>
      <OptionalCells
        columns={columns}
        type={t('documents.browser.folderType')}
        size={t('documents.browser.folderDocuments', { count: folder.documentCount })}
        location={locationLabel(folder.parent, t('documents.browser.title'))}
        created={created}
      />
      <TableCell className="w-10 text-right">
        <RowMenu name={folder.name}>
          <DropdownMenuItem onSelect={onOpen}>{t('documents.browser.open')}</DropdownMenuItem>
          <DropdownMenuItem disabled={pending} title={pending ? t('documents.browser.pendingRename') : undefined} onSelect={onRename}>
            {t('documents.browser.rename')}
          </DropdownMenuItem>
          <DropdownMenuItem disabled={pending} title={pending ? t('documents.browser.pendingMove') : undefined} onSelect={onMove}>
            {t('documents.browser.moveTo')}
          </DropdownMenuItem>
          <DropdownMenuItem disabled={pending} title={pending ? t('documents.browser.pendingDelete') : undefined} onSelect={onDelete}>
            {t('documents.browser.delete')}
          </DropdownMenuItem>
        </RowMenu>
      </TableCell>
    </TableRow>
  );
}

function FolderUploadStatus({ state }: { state: FolderUploadState }) {
  const { t } = useTexts('projects');
  if (state.uploading === 0) return <span className="text-destructive">{t('documents.browser.uploadFailed')}</span>;
  return (
    <span className="flex items-center gap-1.5">
      <Loader2 className="size-3.5 animate-spin" aria-hidden="true" />
      {state.uploading > 1 ? t('documents.browser.uploadingCount', { count: state.uploading }) : t('documents.browser.uploading')}
      {state.failed > 0 && <span className="text-destructive">{t('documents.browser.failedCount', { count: state.failed })}</span>}
    </span>
  );
}

function useSearchStatusText(status: string): string | null {
  const { t } = useTexts('projects');
  switch (searchStatusKind(status)) {
    case 'indexing':
      return t('documents.browser.indexing');
    case 'failed':
      return t('documents.browser.indexingFailed');
    case 'notIndexed':
      return t('documents.browser.notIndexed');
    case 'ready':
      return null;
  }
}

export interface DocumentRowProps {
  document: Document;
  columns: Columns;
  place?: DrawnRowPlace;
  href: string;
  selected: boolean;
  onSelect: (selected: boolean) => void;
  onOpen: () => void;
  onDownload: () => void;
  onRename: () => void;
  onMove: () => void;
  onDelete: () => void;
}

export function DocumentRow({ document, columns, place, href, selected, onSelect, onOpen, onDownload, onRename, onMove, onDelete }: DocumentRowProps) {
  const { t } = useTexts('projects');
  const { mediumDate } = useFormatters();
  const status = useSearchStatusText(document.searchStatus);
  const kind = searchStatusKind(document.searchStatus);
  const openName = status === null ? t('documents.browser.openDocument', { name: document.name }) : t('documents.browser.openDocumentWithStatus', { name: document.name, status });
  const openWithoutModifier = (event: MouseEvent<HTMLAnchorElement>) => {
    if (event.button !== 0 || event.metaKey || event.ctrlKey || event.shiftKey || event.altKey) return;
    event.preventDefault();
    onOpen();
  };
  return (
    <TableRow
      {...drawnRowProps(place)}
      data-testid={`project-hub-document-card-${document.id}`}
      data-state={selected ? 'selected' : undefined}
      className="group/row data-[state=selected]:bg-muted"
      draggable
      onDragStart={(event) => {
        event.dataTransfer.setData(DOCUMENT_DRAG_TYPE, document.id);
        event.dataTransfer.effectAllowed = 'move';
      }}
    >
      <TableCell className="w-10">
        <Checkbox aria-label={t('documents.browser.select', { name: document.name })} checked={selected} onCheckedChange={(checked) => onSelect(checked === true)} />
      </TableCell>
      <TableCell>
        <a href={href} aria-label={openName} className="flex min-w-0 items-center gap-2 rounded-sm focus-visible:ring-2 focus-visible:ring-ring focus-visible:outline-none" onClick={openWithoutModifier} draggable={false}>
          <FileTypeIcon filename={document.name} />
          <span className="truncate">{document.name}</span>
          {status !== null && (
            <span role="status" aria-live="polite" className={mergeClassNames('flex shrink-0 items-center gap-1 text-xs', kind === 'indexing' ? 'text-muted-foreground' : 'text-destructive')}>
              {kind === 'indexing' && <Loader2 className="size-3 animate-spin" aria-hidden="true" />}
              {status}
            </span>
          )}
        </a>
      </TableCell>
      <OptionalCells
        columns={columns}
        type={documentTypeLabel(document, t('documents.browser.fileType'))}
        size={formatDocumentSize(document.bytes)}
        location={locationLabel(document.folder, t('documents.browser.title'))}
        created={document.createdAt === '' ? '—' : mediumDate(document.createdAt)}
      />
      <TableCell className="w-10 text-right">
        <RowMenu name={document.name}>
          <DropdownMenuItem onSelect={onOpen}>{t('documents.browser.open')}</DropdownMenuItem>
          <DropdownMenuItem onSelect={onDownload}>{t('documents.browser.download')}</DropdownMenuItem>
          <DropdownMenuItem onSelect={onRename}>{t('documents.browser.rename')}</DropdownMenuItem>
          <DropdownMenuItem onSelect={onMove}>{t('documents.browser.moveTo')}</DropdownMenuItem>
          <DropdownMenuItem onSelect={onDelete}>{t('documents.browser.delete')}</DropdownMenuItem>
        </RowMenu>
      </TableCell>
    </TableRow>
  );
}

export interface DocumentsPageLoaderProps {
  columnCount: number;
  rowIndex: number;
  loading: boolean;
  failed: boolean;
  onLoadMore: () => void;
  onRetry: () => void;
}

/** The last row while pages remain, load or failed: it loads the next page as it comes into view. */
export function DocumentsPageLoader({ columnCount, rowIndex, loading, failed, onLoadMore, onRetry }: DocumentsPageLoaderProps) {
  const { t } = useTexts('projects');
  const rowRef = useRef<HTMLTableRowElement>(null);
  const idle = !loading && !failed;
  useEffect(() => {
    const row = rowRef.current;
    if (!row || !idle || typeof IntersectionObserver === 'undefined') return undefined;
    const observer = new IntersectionObserver(
      (entries) => {
        if (entries.some((entry) => entry.isIntersecting)) onLoadMore();
      },
      { rootMargin: `${PAGE_LOADER_MARGIN_PX}px` },
    );
    observer.observe(row);
    return () => observer.disconnect();
  }, [idle, onLoadMore]);
  return (
    <TableRow ref={rowRef} aria-rowindex={rowIndex} data-testid="project-documents-page-loader" className="hover:bg-transparent">
      <TableCell colSpan={columnCount} className="py-3 text-center text-muted-foreground">
        {failed ? (
          <span className="inline-flex items-center gap-3">
            {t('documents.browser.loadFailed')}
            <Button type="button" variant="outline" size="sm" onClick={onRetry}>
              {t('documents.browser.retry')}
            </Button>
          </span>
        ) : (
          <Loader2 className="mx-auto size-4 animate-spin" aria-label={t('documents.browser.loadingDocuments')} />
        )}
      </TableCell>
    </TableRow>
  );
}
