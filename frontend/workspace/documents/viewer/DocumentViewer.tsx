// The contextual panel's view of one project document: a header with its name, size and download,
// and a preview by its viewer kind (image, PDF, Markdown, text, or a download fallback). Images and
// PDFs are shown from bytes fetched through the page's request function, so inside the desktop
// shell no element points at the API.
import type { ComponentType } from 'react';
import { Download, FileText, Image as ImageIcon, RotateCw } from 'lucide-react';
import { AssistantMarkdown, useCitationTarget } from '../../../chat';
import { downloadApiFile, formatBytes, useObjectUrl } from '../../../platform/files';
import { useTexts } from '../../../platform/i18n';
import { Alert, AlertDescription, AlertTitle, Button, toast } from '../../../platform/ui';
import { PdfPagesView } from '../../../platform/viewers';
import type { Document } from '../documentRecords';
import { documentContentUrl } from '../documentsClient';
import { previewBody, type PreviewBody } from './documentPreview';
import { DocumentLoadingSkeleton, DocumentViewerHeader, DocumentViewerSkeleton } from './DocumentViewerParts';
import { TextDocumentView, type CodeViewerPanelProps } from './TextDocumentView';
import { useDocumentViewer } from './useDocumentViewer';

export interface DocumentViewerProps {
  projectId: string;
  documentId: string;
  /** Called with the document once it is loaded for this id. */
  onLoaded?: ((document: Document) => void) | undefined;
  /** The code viewer of text documents that are code; plain text without one. */
  codeViewer?: ComponentType<CodeViewerPanelProps> | undefined;
}

/** The file name a failed record's download is saved under. */
const UNKNOWN_DOCUMENT_NAME = 'document';

function DownloadButton({ projectId, documentId, fileName }: { projectId: string; documentId: string; fileName: string }) {
  const { t } = useTexts('projects');
  const download = () => {
    downloadApiFile(documentContentUrl(projectId, documentId, { download: true }), fileName, { uncorrelated: true }).catch(() =>
      toast.error(t('documents.browser.downloadFailed'), t('documents.browser.tryAgain')),
    );
  };
  return (
    <Button variant="outline" size="sm" onClick={download}>
      <Download aria-hidden="true" className="size-4" />
      {t('documents.viewer.download')}
    </Button>
  );
}

function KindIcon({ viewerKind }: { viewerKind: string }) {
  const Icon = viewerKind === 'image' ? ImageIcon : viewerKind === 'download' ? Download : FileText;
  return <Icon aria-hidden="true" className="size-5" />;
}

export function DocumentViewer({ projectId, documentId, onLoaded, codeViewer }: DocumentViewerProps) {
  const { t } = useTexts('projects');
  const viewer = useDocumentViewer(projectId, documentId, onLoaded);
  const { load } = viewer;
  if (load.status === 'loading') {
    return (
      <div data-testid={`project-document-viewer-${documentId}`} className="flex h-full flex-col">
        <DocumentViewerSkeleton />
      </div>
    );
  }
  if (load.status === 'failed') {
    return (
      <div data-testid={`project-document-viewer-${documentId}`} className="flex h-full flex-col p-4">
        <Alert variant="destructive">
          <AlertTitle>{t('documents.viewer.loadFailedTitle')}</AlertTitle>
          <AlertDescription className="flex flex-col items-start gap-2">
            <p>{t('documents.viewer.loadFailedText')}</p>
            <DownloadButton projectId={projectId} documentId={documentId} fileName={UNKNOWN_DOCUMENT_NAME} />
          </AlertDescription>
        </Alert>
      </div>
    );
  }
  const { document } = load;
  return (
    <div data-testid={`project-document-viewer-${documentId}`} data-viewer-kind={document.viewerKind} className="flex h-full min-h-0 flex-col">
      <DocumentViewerHeader
        icon={<KindIcon viewerKind={document.viewerKind} />}
        title={document.name}
        description={formatBytes(document.bytes)}
        actions={<DownloadButton projectId={projectId} documentId={document.id} fileName={document.name} />}
      />
      <div className="min-h-0 flex-1 overflow-auto p-4">
        <PreviewBodyView
          key={viewer.attempt}
          body={previewBody(document.viewerKind, viewer.preview)}
          document={document}
          onRetry={viewer.retry}
          onFailed={viewer.previewFailed}
          codeViewer={codeViewer}
        />
      </div>
    </div>
  );
}

interface PreviewBodyViewProps {
  body: PreviewBody;
  document: Document;
  onRetry: () => void;
  onFailed: () => void;
  codeViewer: ComponentType<CodeViewerPanelProps> | undefined;
}

function PreviewBodyView({ body, document, onRetry, onFailed, codeViewer }: PreviewBodyViewProps) {
  const { t } = useTexts('projects');
  switch (body.kind) {
    case 'transient':
      return (
        <Alert variant="destructive">
          <AlertTitle>{t('documents.viewer.previewUnavailableTitle')}</AlertTitle>
          <AlertDescription className="flex flex-col items-start gap-2">
            <p>{t('documents.viewer.previewUnavailableText')}</p>
            <Button variant="outline" size="sm" onClick={onRetry}>
              <RotateCw aria-hidden="true" className="size-4" />
              {t('documents.viewer.retry')}
            </Button>
          </AlertDescription>
        </Alert>
      );
    case 'too-large':
      return (
        <Alert>
          <AlertTitle>{t('documents.viewer.tooLargeTitle')}</AlertTitle>
          <AlertDescription>{t('documents.viewer.tooLargeText')}</AlertDescription>
        </Alert>
      );
    case 'image':
      return <ImagePreview file={body.file} name={document.name} onFailed={onFailed} />;
    case 'pdf':
      return <PdfPreview file={body.file} document={document} onFailed={onFailed} />;
    case 'markdown':
      return (
        <div data-slot="document-markdown" className="mx-auto max-w-3xl">
          <AssistantMarkdown text={body.text} />
        </div>
      );
    case 'text':
      return <TextDocumentView name={document.name} text={body.text} id={`project-document-text-${document.id}`} codeViewer={codeViewer} />;
    case 'download':
      return (
        <div className="flex flex-col items-center gap-2 py-12 text-center">
          <Download aria-hidden="true" className="size-8 text-muted-foreground" />
          <p className="text-sm font-medium text-foreground">{t('documents.viewer.noPreviewTitle')}</p>
          <p className="text-sm text-muted-foreground">{t('documents.viewer.noPreviewText')}</p>
        </div>
      );
    case 'pending':
      return <DocumentLoadingSkeleton testId="project-document-preview-loading" />;
    default: {
      const unknown: never = body;
      return unknown;
    }
  }
}

function ImagePreview({ file, name, onFailed }: { file: Blob; name: string; onFailed: () => void }) {
  const src = useObjectUrl(file);
  if (src === null) return <DocumentLoadingSkeleton testId="project-document-preview-loading" />;
  return <img src={src} alt={name} onError={onFailed} className="mx-auto block h-auto max-h-full max-w-full object-contain" />;
}

/** The upload a citation names a project document by: the chat upload it was promoted from, else its own id. */
function citedUploadOf(document: Document): string {
  return document.promotedFrom?.uploadId ?? document.id;
}

function PdfPreview({ file, document, onFailed }: { file: Blob; document: Document; onFailed: () => void }) {
  const target = useCitationTarget(citedUploadOf(document));
  return <PdfPagesView file={file} title={document.name} target={target} onFailed={onFailed} className="h-full" />;
}
