// The folder picker of document dialogs: "Root", "New folder…" and every declared folder by its
// full path. "New folder…" keeps the chosen folder as parent and asks for the new folder's name.
import { FolderPlus } from 'lucide-react';
import { useId, useMemo } from 'react';
import { useTexts } from '../../platform/i18n';
import { Input, Label, Select, SelectContent, SelectItem, SelectTrigger, SelectValue } from '../../platform/ui';
import type { DocumentFolder } from './documentRecords';
import { folderSelection, type DocumentFolderSelection } from './folderSelection';

// A select's values cannot be empty, so the root and the new-folder option have values of their own.
const ROOT_VALUE = 'root:';
const NEW_FOLDER_VALUE = 'new:';
const folderValue = (path: string) => `folder:${path}`;

export interface DocumentFolderSelectProps {
  folders: readonly Pick<DocumentFolder, 'path'>[];
  value: DocumentFolderSelection;
  onChange: (value: DocumentFolderSelection) => void;
  label?: string;
  selectId?: string;
  newFolderInputId?: string;
  disabled?: boolean;
  /** Where the option list renders (a dialog passes its own element). */
  container?: HTMLElement | null;
}

export function DocumentFolderSelect({ folders, value, onChange, label, selectId, newFolderInputId, disabled = false, container }: DocumentFolderSelectProps) {
  const { t } = useTexts('projects');
  const ownSelectId = useId();
  const ownInputId = useId();
  const triggerId = selectId ?? ownSelectId;
  const inputId = newFolderInputId ?? ownInputId;
  const sorted = useMemo(() => [...folders].map((folder) => folder.path).sort((first, second) => first.localeCompare(second)), [folders]);
  const selected = value.newFolderName !== null ? NEW_FOLDER_VALUE : value.folder === '' ? ROOT_VALUE : folderValue(value.folder);

  const choose = (chosen: string) => {
    if (chosen === NEW_FOLDER_VALUE) onChange({ folder: value.folder, newFolderName: '' });
    else if (chosen === ROOT_VALUE) onChange(folderSelection(''));
    else onChange(folderSelection(chosen.slice('folder:'.length)));
  };

  return (
    <div data-slot="document-folder-select" className="flex flex-col gap-2">
      <Label htmlFor={triggerId}>{label ?? t('documents.folderSelect.label')}</Label>
      <Select value={selected} onValueChange={choose} disabled={disabled}>
        <SelectTrigger id={triggerId} className="w-full">
          <SelectValue placeholder={t('documents.folderSelect.root')} />
        </SelectTrigger>
        <SelectContent container={container}>
          <SelectItem value={ROOT_VALUE}>{t('documents.folderSelect.root')}</SelectItem>
          <SelectItem value={NEW_FOLDER_VALUE}>
            <span className="flex items-center gap-2">
              <FolderPlus className="size-4" aria-hidden="true" />
              {t('documents.folderSelect.newFolder')}
            </span>
          </SelectItem>
          {sorted.length > 0 && <div role="separator" className="my-1 h-px bg-border" />}
          {sorted.map((path) => (
            <SelectItem key={path} value={folderValue(path)}>
              {path}
            </SelectItem>
          ))}
        </SelectContent>
      </Select>
      {value.newFolderName !== null && (
        <Input
          id={inputId}
          autoFocus
          aria-label={t('documents.folderSelect.newFolderName')}
          placeholder={value.folder === '' ? t('documents.folderSelect.newFolderName') : t('documents.folderSelect.newFolderInside', { parent: value.folder })}
          value={value.newFolderName}
          disabled={disabled}
          onChange={(event) => onChange({ folder: value.folder, newFolderName: event.target.value })}
        />
      )}
    </div>
  );
}
