// The documents browser's states besides the table (an empty project, an empty folder, a search
// that finds nothing), the drop zone around it, and the type filter of its header.
import { Check, ChevronDown, FileText, Folder, FolderOpen, FolderPlus, Loader2, Upload } from 'lucide-react';
import { useMemo, useRef, useState, type ComponentType, type DragEvent, type KeyboardEvent, type ReactNode } from 'react';
import { useTexts } from '../../../platform/i18n';
import { Button, EmptyStateIcon, Input, mergeClassNames, Popover, PopoverContent, PopoverTrigger } from '../../../platform/ui';
import { DOCUMENT_UPLOAD_EXTENSIONS } from '../documentPaths';
import { FileTypeIcon } from '../FileTypeIcon';
import { permissionDeniedProps } from '../../projects/projectPermissions';
import { FOLDER_TYPE_FILTER, type DocumentTypeFilterValue } from './documentTable';

interface EmptyActionsProps {
  uploadLabel: string;
  deniedReason: string | undefined;
  onUpload: () => void;
  onNewFolder: () => void;
}

function EmptyActions({ uploadLabel, deniedReason, onUpload, onNewFolder }: EmptyActionsProps) {
  const { t } = useTexts('projects');
  const denied = permissionDeniedProps(deniedReason);
  return (
    <div className="flex flex-wrap justify-center gap-2">
      <Button type="button" disabled={denied !== undefined} {...denied} onClick={onUpload}>
        <Upload aria-hidden="true" />
        {uploadLabel}
      </Button>
      <Button type="button" variant="outline" disabled={denied !== undefined} {...denied} onClick={onNewFolder}>
        <FolderPlus aria-hidden="true" />
        {t('documents.browser.newFolder')}
      </Button>
    </div>
  );
}

function EmptyFrame({ testId, icon, title, description, busy = false, children }: { testId: string; icon: ComponentType<{ className?: string }>; title: string; description?: string; busy?: boolean; children?: ReactNode }) {
  return (
    <div data-testid={testId} aria-busy={busy || undefined} className="flex flex-1 flex-col items-center justify-center gap-3 px-6 py-12 text-center">
      {busy ? <Loader2 className="size-6 animate-spin text-muted-foreground" aria-hidden="true" /> : <EmptyStateIcon icon={icon} />}
      <h3 className="text-base font-medium">{title}</h3>
      {description !== undefined && <p className="max-w-sm text-sm text-muted-foreground">{description}</p>}
      {children}
    </div>
  );
}

export function DocumentsEmptyState({ loading, description, ...actions }: { loading: boolean; description?: string } & EmptyActionsProps) {
  const { t } = useTexts('projects');
  if (loading) {
    return <EmptyFrame testId="project-documents-empty-state" busy icon={Loader2} title={t('documents.browser.loadingDocuments')} />;
  }
  return (
    <EmptyFrame testId="project-documents-empty-state" icon={FileText} title={t('documents.browser.emptyTitle')} description={description ?? t('documents.browser.emptyDescription')}>
      <EmptyActions {...actions} />
    </EmptyFrame>
  );
}

export function FolderEmptyState(actions: EmptyActionsProps) {
  const { t } = useTexts('projects');
  return (
    <EmptyFrame testId="project-documents-folder-empty-state" icon={FolderOpen} title={t('documents.browser.folderEmptyTitle')} description={t('documents.browser.emptyDescription')}>
      <EmptyActions {...actions} />
    </EmptyFrame>
  );
}

/** The line of the search-empty row for the filter and query. */
export function useSearchEmptyLine(filter: DocumentTypeFilterValue, query: string): string {
  const { t } = useTexts('projects');
  const target = query !== '' ? t('documents.browser.quotedQuery', { query }) : filter !== '' ? t('documents.browser.thisFilter') : t('documents.browser.thisSearch');
  if (filter === FOLDER_TYPE_FILTER) return t('documents.browser.foldersMatch', { target });
  if (filter !== '') return t('documents.browser.typeMatch', { type: filter.toUpperCase(), target });
  return t('documents.browser.allMatch', { target });
}

export function DocumentsSearchEmptyState({ filter, query, onClear }: { filter: DocumentTypeFilterValue; query: string; onClear: () => void }) {
  const { t } = useTexts('projects');
  const line = useSearchEmptyLine(filter, query);
  return (
    <EmptyFrame testId="project-documents-search-empty-state" icon={FileText} title={t('documents.browser.searchEmptyTitle')} description={line}>
      <Button type="button" variant="outline" onClick={onClear}>
        {filter !== '' ? t('documents.browser.clearFilters') : t('documents.browser.clearSearch')}
      </Button>
    </EmptyFrame>
  );
}

function carriesFiles(event: DragEvent): boolean {
  return event.dataTransfer.types.includes('Files');
}

/** The whole browser takes dragged files: an outline and "Drop to upload" while they are over it. */
export function DocumentsDropZone({ onDropFiles, children }: { onDropFiles: (transfer: DataTransfer) => void; children: ReactNode }) {
  const { t } = useTexts('projects');
  const [over, setOver] = useState(false);
  return (
    <div
      data-testid="project-documents-drop-zone"
      data-dragging={over ? '' : undefined}
      className={mergeClassNames('relative flex min-h-0 flex-1 flex-col rounded-lg', over && 'outline-2 -outline-offset-2 outline-primary outline-dashed')}
      onDragOver={(event) => {
        if (!carriesFiles(event)) return;
        event.preventDefault();
        event.dataTransfer.dropEffect = 'copy';
        setOver(true);
      }}
      onDragLeave={(event) => {
        const next = event.relatedTarget;
        if (!(next instanceof Node && event.currentTarget.contains(next))) setOver(false);
      }}
      onDrop={(event) => {
        if (!carriesFiles(event)) return;
        event.preventDefault();
        setOver(false);
        onDropFiles(event.dataTransfer);
      }}
    >
      {children}
      {over && (
        <div className="pointer-events-none absolute inset-0 flex items-center justify-center rounded-lg bg-background/80 text-sm font-medium">
          <span className="flex items-center gap-2">
            <Upload className="size-4" aria-hidden="true" />
            {t('documents.browser.dropToUpload')}
          </span>
        </div>
      )}
    </div>
  );
}

/** The extensions the filter offers: the accepted upload extensions without their dot, once each, sorted. */
export const DOCUMENT_FILTER_EXTENSIONS: readonly string[] = [...new Set(DOCUMENT_UPLOAD_EXTENSIONS.map((extension) => extension.replace(/^\./, '')))].sort();

export function DocumentTypeFilter({ value, onChange }: { value: DocumentTypeFilterValue; onChange: (value: DocumentTypeFilterValue) => void }) {
  const { t } = useTexts('projects');
  const [open, setOpen] = useState(false);
  const [search, setSearch] = useState('');
  const listRef = useRef<HTMLDivElement>(null);
  const options = useMemo(
    () => [
      { value: '', label: t('documents.browser.filterAll') },
      { value: FOLDER_TYPE_FILTER, label: t('documents.browser.filterFolder') },
      ...DOCUMENT_FILTER_EXTENSIONS.map((extension) => ({ value: extension, label: extension.toUpperCase() })),
    ],
    [t],
  );
  const wanted = search.trim().replace(/^\./, '').toLowerCase();
  const shown = options.filter((option) => option.label.toLowerCase().includes(wanted));
  const choose = (chosen: string) => {
    onChange(chosen);
    setOpen(false);
    setSearch('');
  };
  const optionButtons = () => [...(listRef.current?.querySelectorAll<HTMLButtonElement>('[role="option"]') ?? [])];
  const onSearchKey = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key !== 'ArrowDown') return;
    event.preventDefault();
    optionButtons()[0]?.focus();
  };
  const onOptionKey = (event: KeyboardEvent<HTMLButtonElement>, index: number, searchBox: HTMLInputElement | null) => {
    const buttons = optionButtons();
    if (event.key === 'ArrowDown') {
      event.preventDefault();
      buttons[Math.min(index + 1, buttons.length - 1)]?.focus();
    } else if (event.key === 'ArrowUp') {
      event.preventDefault();
      if (index === 0) searchBox?.focus();
      else buttons[index - 1]?.focus();
    }
  };
  const searchRef = useRef<HTMLInputElement>(null);
  const triggerText = value === '' ? t('documents.browser.filterType') : value === FOLDER_TYPE_FILTER ? t('documents.browser.filterTypeFolder') : t('documents.browser.filterTypeExtension', { extension: value.toUpperCase() });
  return (
    <Popover open={open} onOpenChange={setOpen}>
      <PopoverTrigger asChild>
        <Button type="button" variant="outline" size="sm" data-testid="project-documents-type-filter" aria-label={t('documents.browser.filterTrigger')} title={t('documents.browser.filterTrigger')}>
          {value === FOLDER_TYPE_FILTER ? <Folder aria-hidden="true" /> : value !== '' ? <FileTypeIcon filename={`.${value}`} /> : null}
          {triggerText}
          <ChevronDown aria-hidden="true" />
        </Button>
      </PopoverTrigger>
      <PopoverContent align="end" className="w-56 p-2">
        <Input
          ref={searchRef}
          aria-label={t('documents.browser.filterSearch')}
          placeholder={t('documents.browser.filterSearch')}
          value={search}
          onChange={(event) => setSearch(event.target.value)}
          onKeyDown={onSearchKey}
          className="mb-2 h-8"
        />
        <div ref={listRef} role="listbox" aria-label={t('documents.browser.filterTrigger')} className="flex max-h-64 flex-col overflow-auto">
          {shown.length === 0 && <p className="px-2 py-1.5 text-sm text-muted-foreground">{t('documents.browser.filterNone')}</p>}
          {shown.map((option, index) => (
            <button
              key={option.value === '' ? 'all' : option.value}
              type="button"
              role="option"
              aria-selected={option.value === value}
              className="flex items-center justify-between rounded-sm px-2 py-1.5 text-left text-sm hover:bg-accent focus-visible:bg-accent focus-visible:outline-none"
              onClick={() => choose(option.value)}
              onKeyDown={(event) => onOptionKey(event, index, searchRef.current)}
            >
              {option.label}
              {option.value === value && <Check className="size-4" aria-hidden="true" />}
            </button>
          ))}
        </div>
      </PopoverContent>
    </Popover>
  );
}
