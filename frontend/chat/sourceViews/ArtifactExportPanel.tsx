// An artifact's exports: the standalone sanitised page, its Markdown, and a print of it (to PDF
// through the browser's print dialog). All wait until the artifact's HTML is there.
import { Download, FileCode2, FileText, Printer } from 'lucide-react';
import type { ReactNode } from 'react';
import { downloadBlob } from '../../platform/files';
import { useTexts } from '../../platform/i18n';
import { Button } from '../../platform/ui';
import { sanitizePlanHtml } from '../decisions/sanitizePlanHtml';
import { artifactExportFileName, htmlToMarkdown } from '../sources/artifactExport';

/** How long the print frame stays after the print dialog opened. */
export const PRINT_FRAME_LIFETIME_MS = 1000;

/** Prints the sanitised document from an invisible frame; nothing happens when the frame has no document. */
export function printArtifact(html: string): void {
  const frame = document.createElement('iframe');
  Object.assign(frame.style, { position: 'fixed', width: '0', height: '0', border: '0' });
  frame.title = '';
  frame.setAttribute('sandbox', 'allow-modals allow-same-origin');
  document.body.append(frame);
  const view = frame.contentWindow;
  const frameDocument = frame.contentDocument;
  if (!view || !frameDocument) {
    frame.remove();
    return;
  }
  frameDocument.open();
  // The frame made here takes the whole sanitised document (doctype, policy, styles) in one step.
  // eslint-disable-next-line @typescript-eslint/no-deprecated
  frameDocument.write(sanitizePlanHtml(html));
  frameDocument.close();
  view.focus();
  view.print();
  setTimeout(() => frame.remove(), PRINT_FRAME_LIFETIME_MS);
}

function ExportButton({ id, icon, title, detail, download, disabled, onClick }: { id: string; icon: ReactNode; title: string; detail: string; download: boolean; disabled: boolean; onClick: () => void }) {
  return (
    <Button id={id} type="button" variant="outline" className="h-auto justify-start gap-3 py-3 text-left" disabled={disabled} onClick={onClick}>
      {icon}
      <span className="flex flex-1 flex-col">
        <span className="font-medium">{title}</span>
        <span className="text-xs font-normal text-muted-foreground">{detail}</span>
      </span>
      {download ? <Download aria-hidden="true" /> : null}
    </Button>
  );
}

export function ArtifactExportPanel({ title, html }: { title: string; html: string | null }) {
  const { t } = useTexts('panels');
  const ready = typeof html === 'string' && html !== '';
  const content = ready ? html : '';
  return (
    <div id="artifact-export-panel" className="flex flex-col gap-2">
      {ready ? null : <p className="text-sm text-muted-foreground">{t('artifactShare.exportWaiting')}</p>}
      <ExportButton
        id="artifact-export-html"
        icon={<FileCode2 aria-hidden="true" />}
        title={t('artifactShare.htmlTitle')}
        detail={t('artifactShare.htmlDetail')}
        download
        disabled={!ready}
        onClick={() => downloadBlob(artifactExportFileName(title, 'html'), new Blob([sanitizePlanHtml(content)], { type: 'text/html;charset=utf-8' }))}
      />
      <ExportButton
        id="artifact-export-markdown"
        icon={<FileText aria-hidden="true" />}
        title={t('artifactShare.markdownTitle')}
        detail={t('artifactShare.markdownDetail')}
        download
        disabled={!ready}
        onClick={() => downloadBlob(artifactExportFileName(title, 'md'), new Blob([htmlToMarkdown(content)], { type: 'text/markdown;charset=utf-8' }))}
      />
      <ExportButton
        id="artifact-export-pdf"
        icon={<Printer aria-hidden="true" />}
        title={t('artifactShare.pdfTitle')}
        detail={t('artifactShare.pdfDetail')}
        download={false}
        disabled={!ready}
        onClick={() => printArtifact(content)}
      />
    </div>
  );
}
