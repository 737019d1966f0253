// The views of sent files that load on demand: the turn's block under an answer and the detail of
// a sent attachment.
import { useEffect, useMemo } from 'react';
import { formatBytes } from '../../platform/files';
import { Button } from '../../platform/ui';
import { projectIdForChat } from '../uploads/uploadLiveUpdates';
import { isUploadReady } from '../uploads/uploadRecords';
import { useAutomationTargets } from './automationTargets';
import { MoveStatusLine } from './SentFileCard';
import { SentFileDestinationSelect } from './SentFileDestinationSelect';
import { openSessionSource } from './sessionSourcesEvents';
import type { SentFileDetailProps, TurnFilesBlockProps } from './turnFilesViewProps';
import { TurnFilesSummaryView } from './TurnFilesSummaryView';
import { fileAssetPath, fileAutomation, fileContentType, fileFormatLabel, indexingText, needsTurnFilesSummary, sentFileDetailLine, sentFileReading, turnFileGroup, type TurnFileGroup } from './turnFileRules';
import { turnFilesStore, useTurnFile, useTurnFiles } from './turnFilesStore';
import { useTurnFilesTexts, type TurnFilesTexts } from './turnFilesTexts';
import { useTurnFileMoves } from './useTurnFileMoves';
import type { Upload } from '../uploads/contracts';

export function TurnFilesBlockView({ chatId, uploadIds, awaitingApproval, working, turnMark }: TurnFilesBlockProps) {
  const texts = useTurnFilesTexts();
  const sent = useTurnFiles(chatId);
  const projectId = projectIdForChat(chatId);
  const integrations = useAutomationTargets(projectId);
  const moves = useTurnFileMoves(chatId, texts);
  useEffect(() => {
    turnFilesStore.refresh(chatId);
  }, [chatId, turnMark]);
  const files = useMemo(() => {
    const byId = new Map(sent.map((file) => [file.uploadId, file]));
    return uploadIds.flatMap((uploadId) => byId.get(uploadId) ?? []);
  }, [sent, uploadIds]);
  if (!needsTurnFilesSummary(files)) return null;
  return (
    <TurnFilesSummaryView
      projectId={projectId}
      files={files}
      texts={texts}
      integrations={integrations}
      moves={moves.moves}
      updated={moves.updated}
      awaitingApproval={awaitingApproval}
      working={working}
      handlers={moves}
    />
  );
}

export function turnFileTargetText(file: Upload, group: TurnFileGroup, texts: TurnFilesTexts): string {
  const automation = fileAutomation(file);
  const label = automation?.label ?? automation?.nodeId;
  if (group === 'already_loaded') return texts.alreadyLoadedIn(label ?? texts.detailTarget('automationUnbound'));
  if (group === 'automation') return label ?? texts.detailTarget('automationUnbound');
  return texts.detailTarget(group);
}

export function SentFileDetailView({ chatId, uploadId, name, onOpenImage }: SentFileDetailProps) {
  const texts = useTurnFilesTexts();
  const file = useTurnFile(chatId, uploadId, name);
  const projectId = projectIdForChat(chatId);
  const integrations = useAutomationTargets(projectId);
  const moves = useTurnFileMoves(chatId, texts);
  if (!file) {
    return (
      <div id="chat-sent-file-detail" className="max-w-72 text-sm">
        <p id="chat-sent-file-detail-unknown" className="truncate font-medium">
          {name}
        </p>
      </div>
    );
  }
  const group = turnFileGroup(file);
  const move = moves.moves.get(file.uploadId);
  const contentType = fileContentType(file);
  const reading = sentFileReading(file);
  const indexing = indexingText(file, texts);
  const asset = fileAssetPath(file);
  const openImage = () => {
    openSessionSource({ chatId, source: { id: file.uploadId, name: file.name, bytes: file.size, contentType, viewerKind: 'image', createdAt: typeof file.createdAt === 'string' ? file.createdAt : undefined } });
    onOpenImage();
  };
  return (
    <div id="chat-sent-file-detail" className="flex w-72 flex-col gap-2 text-sm">
      <div className="flex min-w-0 items-center gap-2">
        <span className="rounded bg-muted px-1.5 py-0.5 text-[0.625rem] font-semibold">{fileFormatLabel(file)}</span>
        <span className="min-w-0 truncate font-medium" title={file.name}>
          {file.name}
        </span>
      </div>
      <p className="text-xs text-muted-foreground">{sentFileDetailLine(file, { pages: texts.detail.pages, rows: texts.rows, decimalSeparator: texts.decimalSeparator }, formatBytes)}</p>
      {contentType?.startsWith('image/') && isUploadReady(file) && (
        <Button id="chat-sent-file-open-image" type="button" size="sm" variant="outline" onClick={openImage}>
          {texts.detail.viewImage}
        </Button>
      )}
      <dl className="grid grid-cols-[auto_1fr] gap-x-2 gap-y-1 text-xs">
        <dt className="text-muted-foreground">{texts.detail.destination}:</dt>
        <dd>{turnFileTargetText(file, group, texts)}</dd>
        {asset !== undefined && (
          <>
            <dt className="text-muted-foreground">{texts.detail.asset}:</dt>
            <dd className="break-all">{asset}</dd>
          </>
        )}
        {reading !== null && (
          <>
            <dt className="text-muted-foreground">{texts.detail.reading}:</dt>
            <dd>{indexing !== undefined ? `${texts.detail[reading]} · ${indexing}` : texts.detail[reading]}</dd>
          </>
        )}
      </dl>
      {move && <MoveStatusLine uploadId={file.uploadId} move={move} texts={texts} onUndo={moves.undo} onRetry={moves.retry} />}
      <p className="text-xs text-muted-foreground">{texts.detail.change}</p>
      <SentFileDestinationSelect
        file={file}
        projectId={projectId}
        integrations={integrations}
        texts={texts}
        disabled={move?.status === 'applying'}
        value={move?.value}
        onChange={(choice) => moves.changeDestination(file, choice)}
        className="w-full"
      />
    </div>
  );
}
