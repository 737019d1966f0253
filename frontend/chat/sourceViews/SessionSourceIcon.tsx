// A source's mark: a picture for images, a download arrow for files shown only by download, a page
// for everything else.
import { Download, FileText, Image } from 'lucide-react';
import { mergeClassNames } from '../../platform/ui';
import type { SourceEntry } from '../sources/sessionSourceRecords';

export function SessionSourceIcon({ source, className }: { source: Pick<SourceEntry, 'viewerKind'>; className?: string }) {
  const Icon = source.viewerKind === 'image' ? Image : source.viewerKind === 'download' ? Download : FileText;
  return <Icon aria-hidden="true" className={mergeClassNames('size-4 shrink-0 text-muted-foreground', className)} />;
}
