// The download of a source. A file's bytes are fetched through the page's request function (inside
// the desktop shell only that carries the session) and saved from a blob; a comment group is built
// into one HTML file first. One download runs at a time; leaving the view aborts it.
import { Download, Loader2 } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';
import { downloadApiFile, downloadBlob } from '../../platform/files';
import { useTexts } from '../../platform/i18n';
import { Button, toast } from '../../platform/ui';
import { sessionSourceDownloadUrl, type SourceEntry } from '../sources/sessionSourceRecords';
import { annotationExportFileName, exportAnnotationSource } from './annotationSourceExport';

export const ANNOTATION_EXPORT_BUSY_TEXT = 'Preparando…';
export const ANNOTATION_EXPORT_FAILED_TEXT = 'No se pudo descargar el Source completo. Inténtalo de nuevo.';

/** The saved name: an HTML source gets ".html" unless its name already ends in ".htm" or ".html". */
export function sourceDownloadName(source: SourceEntry): string {
  if (source.viewerKind !== 'html' || /\.html?$/i.test(source.name)) return source.name;
  return `${source.name}.html`;
}

async function saveSource(chatId: string, source: SourceEntry, signal: AbortSignal): Promise<void> {
  if (source.annotations !== undefined) {
    const html = await exportAnnotationSource(chatId, source, signal);
    if (!signal.aborted) downloadBlob(annotationExportFileName(source), new Blob([html], { type: 'text/html;charset=utf-8' }));
    return;
  }
  await downloadApiFile(sessionSourceDownloadUrl(chatId, source.id), sourceDownloadName(source), { signal, uncorrelated: true });
}

export function SessionSourceDownloadButton({ chatId, source }: { chatId: string; source: SourceEntry }) {
  const { t } = useTexts('panels');
  const [busy, setBusy] = useState(false);
  const running = useRef<AbortController | null>(null);
  useEffect(() => () => running.current?.abort(), []);

  const isGroup = source.annotations !== undefined;
  const download = () => {
    if (running.current !== null) return;
    const controller = new AbortController();
    running.current = controller;
    setBusy(true);
    saveSource(chatId, source, controller.signal)
      .catch(() => {
        if (controller.signal.aborted) return;
        if (isGroup) toast.error(ANNOTATION_EXPORT_FAILED_TEXT);
        else toast.error(t('sourceViewer.downloadFailed'));
      })
      .finally(() => {
        if (running.current !== controller) return;
        running.current = null;
        if (!controller.signal.aborted) setBusy(false);
      });
  };

  const label = busy && isGroup ? ANNOTATION_EXPORT_BUSY_TEXT : t('sourceViewer.download');
  return (
    <Button data-testid="session-source-download" type="button" variant="outline" size="sm" disabled={busy} aria-busy={busy} onClick={download}>
      {busy ? <Loader2 aria-hidden="true" className="size-4 animate-spin" /> : <Download aria-hidden="true" className="size-4" />}
      {label}
    </Button>
  );
}
