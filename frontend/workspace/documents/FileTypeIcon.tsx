// The icon of a file by the extension of its name, drawn in the muted colour.
import { File, FileCode, FileImage, FileJson, FileSpreadsheet, FileText, Presentation, type LucideIcon } from 'lucide-react';
import { createElement } from 'react';
import { mergeClassNames } from '../../platform/ui';

const ICON_GROUPS: readonly [LucideIcon, readonly string[]][] = [
  [FileImage, ['png', 'jpg', 'jpeg', 'webp', 'gif']],
  [FileSpreadsheet, ['xls', 'xlsx', 'xlsm', 'xlsb', 'xlt', 'xltx', 'xltm', 'csv', 'tsv']],
  [FileJson, ['json', 'ndjson', 'jsonl']],
  [FileCode, ['html', 'htm']],
  [FileText, ['pdf', 'docx', 'txt', 'md', 'markdown', 'dat', 'sta', 'mt940', 'rem', 'ret']],
  [Presentation, ['pptx']],
];

const ICON_BY_EXTENSION = new Map(ICON_GROUPS.flatMap(([icon, extensions]) => extensions.map((extension) => [extension, icon] as const)));

/** The icon for the file name's extension; the generic file icon for any other or none. */
export function fileIconForName(name: string): LucideIcon {
  const dot = name.lastIndexOf('.');
  return (dot < 0 ? undefined : ICON_BY_EXTENSION.get(name.slice(dot + 1).toLowerCase())) ?? File;
}

export function FileTypeIcon({ filename, className }: { filename: string; className?: string }) {
  return createElement(fileIconForName(filename), {
    'aria-hidden': true,
    className: mergeClassNames('size-4 shrink-0 text-muted-foreground', className),
  });
}
