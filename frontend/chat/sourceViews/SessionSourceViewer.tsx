// One source of the chat in its panel tab: a header with its name, size and download (an
// artifact's share button in its place; the preview or code view of an HTML file), then its
// preview by kind. Images and PDFs are shown from bytes the page fetched, never from an element
// that points at the API; a PDF turns to the page a citation asks for, drawn anew each time.
import { Download, RotateCw } from 'lucide-react';
import { useContext, useEffect, useState, type ReactNode } from 'react';
import { prepareHighlighter } from '../../platform/code';
import { useObjectUrl } from '../../platform/files';
import { useTexts } from '../../platform/i18n';
import { Alert, AlertDescription, AlertTitle, Button, ToggleGroup, ToggleGroupItem } from '../../platform/ui';
import { PdfPagesView } from '../../platform/viewers';
import { AnnotationSnapshot } from '../annotations/AnnotationSnapshot';
import { PlanHtmlPreview } from '../decisions/PlanHtmlPreview';
import { ChatWorkspaceHostsContext, type DocumentViewerPartsHost } from '../sessions/chatWorkspaceHosts';
import { ARTIFACT_SOURCE_PREFIX, formatSourceSize, sessionSourceContentUrl, type SourceEntry } from '../sources/sessionSourceRecords';
import { AssistantMarkdown } from '../thread/AssistantMarkdown';
import { useCitationTarget } from '../thread/documentEvidence';
import { ArtifactShareButton } from './ArtifactShareDialog';
import { SessionSourceDownloadButton } from './SessionSourceDownloadButton';
import { SessionSourceIcon } from './SessionSourceIcon';
import { SourceHtmlCode, prepareSourceCode } from './SourceHtmlCode';
import { SourceHtmlPreview } from './SourceHtmlPreview';
import { useSourcePreview, type SourcePreview } from './useSourcePreview';

export const SAVED_COMMENT_TEXT = 'Comentario guardado';

export interface SessionSourceViewerProps {
  chatId: string;
  source: SourceEntry | null;
}

type HtmlMode = 'preview' | 'code';

/** The document viewer's parts, which the app lends; null while they load or where none are lent. */
function useDocumentViewerParts(): DocumentViewerPartsHost | null {
  const load = useContext(ChatWorkspaceHostsContext)?.loadDocumentViewerParts;
  const [parts, setParts] = useState<DocumentViewerPartsHost | null>(null);
  useEffect(() => {
    if (load === undefined) return undefined;
    let live = true;
    load().then(
      (loaded) => live && setParts(loaded),
      () => undefined,
    );
    return () => {
      live = false;
    };
  }, [load]);
  return parts;
}

export function SessionSourceViewer({ chatId, source }: SessionSourceViewerProps) {
  const { t } = useTexts('panels');
  const parts = useDocumentViewerParts();
  const state = useSourcePreview(chatId, source);
  const [html, setHtml] = useState<{ id: string; mode: HtmlMode } | null>(null);
  const isPlainHtml = source !== null && source.viewerKind === 'html' && !source.id.startsWith(ARTIFACT_SOURCE_PREFIX) && source.annotations === undefined;
  // The highlighter starts while the page's preview loads, so "Code" shows highlighted lines at once.
  useEffect(() => {
    if (isPlainHtml) prepareHighlighter('html');
  }, [isPlainHtml]);
  const htmlText = isPlainHtml ? state.preview.text : null;
  useEffect(() => {
    if (htmlText !== null) prepareSourceCode(htmlText);
  }, [htmlText]);

  if (source === null) {
    return (
      <div data-testid="session-source-viewer" className="p-4">
        <Alert variant="destructive" data-testid="session-source-unavailable">
          <AlertTitle>{t('sourceViewer.unavailableTitle')}</AlertTitle>
          <AlertDescription>{t('sourceViewer.unavailableText')}</AlertDescription>
        </Alert>
      </div>
    );
  }
  if (parts === null) return <div data-testid="session-source-viewer" data-viewer-kind={source.viewerKind} aria-busy="true" className="h-full" />;

  const isArtifact = source.id.startsWith(ARTIFACT_SOURCE_PREFIX);
  const mode: HtmlMode = html?.id === source.id ? html.mode : 'preview';
  const setMode = (next: HtmlMode) => setHtml({ id: source.id, mode: next });

  const description =
    source.annotations !== undefined
      ? SAVED_COMMENT_TEXT
      : isArtifact
        ? t('sourceViewer.artifactVersion', { version: String(source.artifactVersion ?? '') })
        : formatSourceSize(source.bytes);

  const actions = (
    <>
      {isPlainHtml ? (
        <ToggleGroup aria-label={t('sourceViewer.htmlView')} density="compact">
          <ToggleGroupItem data-testid="session-source-html-preview-toggle" isSelected={mode === 'preview'} onClick={() => setMode('preview')}>
            {t('sourceViewer.preview')}
          </ToggleGroupItem>
          <ToggleGroupItem data-testid="session-source-html-code-toggle" isSelected={mode === 'code'} onClick={() => setMode('code')}>
            {t('sourceViewer.code')}
          </ToggleGroupItem>
        </ToggleGroup>
      ) : null}
      {isArtifact ? (
        <ArtifactShareButton chatId={chatId} artifactId={source.id.slice(ARTIFACT_SOURCE_PREFIX.length)} title={source.name} html={state.preview.text} />
      ) : (
        <SessionSourceDownloadButton chatId={chatId} source={source} />
      )}
    </>
  );

  const { DocumentViewerHeader } = parts;
  return (
    <div data-testid="session-source-viewer" data-viewer-kind={source.viewerKind} data-source-id={source.id} className="flex h-full min-h-0 flex-col">
      <DocumentViewerHeader
        icon={<SessionSourceIcon source={source} className="size-5 text-current" />}
        title={<span title={source.name}>{source.name}</span>}
        description={description}
        actions={actions}
      />
      <div className="flex min-h-0 flex-1 flex-col overflow-auto">
        <SourceBody
          key={`${source.id}#${String(state.attempt)}`}
          chatId={chatId}
          source={source}
          preview={state.preview}
          mode={mode}
          parts={parts}
          onRetry={state.retry}
          onFailed={state.failed}
        />
      </div>
    </div>
  );
}

interface SourceBodyProps {
  chatId: string;
  source: SourceEntry;
  preview: SourcePreview;
  mode: HtmlMode;
  parts: DocumentViewerPartsHost;
  onRetry: () => void;
  onFailed: () => void;
}

function Padded({ children }: { children: ReactNode }) {
  return <div className="p-4">{children}</div>;
}

function SourceBody({ chatId, source, preview, mode, parts, onRetry, onFailed }: SourceBodyProps) {
  const { t } = useTexts('panels');
  const { DocumentLoadingSkeleton, TextDocumentView } = parts;
  if (source.annotations !== undefined) {
    return (
      <Padded>
        <AnnotationSnapshot group={source.annotations} chatId={chatId} contentUrl={sessionSourceContentUrl} />
      </Padded>
    );
  }
  switch (preview.error) {
    case 'transient':
      return (
        <Padded>
          <Alert variant="destructive">
            <AlertTitle>{t('sourceViewer.previewUnavailableTitle')}</AlertTitle>
            <AlertDescription className="flex flex-col items-start gap-2">
              <p>{t('sourceViewer.previewUnavailableText')}</p>
              <Button variant="outline" size="sm" onClick={onRetry}>
                <RotateCw aria-hidden="true" className="size-4" />
                {t('sourceViewer.retry')}
              </Button>
            </AlertDescription>
          </Alert>
        </Padded>
      );
    case 'too-large':
      return (
        <Padded>
          <Alert>
            <AlertTitle>{t('sourceViewer.tooLargeTitle')}</AlertTitle>
            <AlertDescription>{t('sourceViewer.tooLargeText')}</AlertDescription>
          </Alert>
        </Padded>
      );
    case 'unavailable':
      return (
        <Padded>
          <Alert variant="destructive">
            <AlertTitle>{t('sourceViewer.unavailableTitle')}</AlertTitle>
            <AlertDescription>{t('sourceViewer.goneText')}</AlertDescription>
          </Alert>
        </Padded>
      );
    case null:
      break;
  }
  const isArtifact = source.id.startsWith(ARTIFACT_SOURCE_PREFIX);
  if (source.viewerKind === 'html' && preview.text !== null) {
    if (isArtifact) return <PlanHtmlPreview key={`${source.id}@${String(source.artifactVersion ?? '')}`} html={preview.text} title={source.name} isolated />;
    return (
      <>
        <SourceHtmlPreview html={preview.text} title={t('sourceViewer.htmlPreviewTitle', { name: source.name })} hidden={mode === 'code'} />
        {mode === 'code' ? <SourceHtmlCode html={preview.text} label={t('sourceViewer.htmlCodeTitle', { name: source.name })} /> : null}
      </>
    );
  }
  if (source.viewerKind === 'image' && preview.file !== null) return <ImagePreview file={preview.file} name={source.name} onFailed={onFailed} Loading={DocumentLoadingSkeleton} />;
  if (source.viewerKind === 'pdf' && preview.file !== null) return <PdfPreview file={preview.file} source={source} onFailed={onFailed} />;
  if (source.viewerKind === 'markdown' && preview.text !== null) {
    return (
      <Padded>
        <div data-slot="source-markdown" className="mx-auto max-w-3xl">
          <AssistantMarkdown text={preview.text} />
        </div>
      </Padded>
    );
  }
  if (source.viewerKind === 'text' && preview.text !== null) {
    return (
      <Padded>
        <TextDocumentView name={source.name} text={preview.text} id="session-source-text-viewer" />
      </Padded>
    );
  }
  if (source.viewerKind === 'download') {
    return (
      <div data-testid="session-source-download-fallback" className="flex flex-col items-center gap-2 px-4 py-12 text-center">
        <Download aria-hidden="true" className="size-8 text-muted-foreground" />
        <p className="text-sm font-medium text-foreground">{t('sourceViewer.noPreviewTitle')}</p>
        <p className="text-sm text-muted-foreground">{t('sourceViewer.noPreviewText')}</p>
      </div>
    );
  }
  return <DocumentLoadingSkeleton testId="session-source-preview-loading" />;
}

interface ImagePreviewProps {
  file: Blob;
  name: string;
  onFailed: () => void;
  Loading: DocumentViewerPartsHost['DocumentLoadingSkeleton'];
}

function ImagePreview({ file, name, onFailed, Loading }: ImagePreviewProps) {
  const src = useObjectUrl(file);
  if (src === null) return <Loading testId="session-source-preview-loading" />;
  return (
    <Padded>
      <img src={src} alt={name} onError={onFailed} className="mx-auto block h-auto max-h-full max-w-full object-contain" />
    </Padded>
  );
}

/** The PDF drawn anew for every citation that opens it, the same page again too. */
function PdfPreview({ file, source, onFailed }: { file: Blob; source: SourceEntry; onFailed: () => void }) {
  const target = useCitationTarget(source.id);
  return (
    <div className="flex min-h-0 flex-1 flex-col p-4">
      <PdfPagesView key={target?.sequence ?? 0} file={file} title={source.name} target={target} onFailed={onFailed} className="h-full flex-1" />
    </div>
  );
}
