// The development page's view: the chosen files with their progress, and the server's view of the
// draft scope. Its texts are fixed English, as it is a tool for developers and tests.
import type { ChangeEvent } from 'react';
import { Alert, Badge, Button, Card, CardContent, Input, Label, type BadgeProps } from '../../../platform/ui';
import { CardDescription, CardHeader, CardTitle } from '../../../platform/ui/Card';
import { uploadManager } from '../../../chat/uploads/pageUploads';
import { useUploadLimits, useUploadScope } from '../../../chat/uploads/uploadHooks';
import { formatBytes, uploadLimitsSummary } from '../../../chat/uploads/uploadLimits';
import type { UploadEntry, UploadPhase } from '../../../chat/uploads/uploadRecords';
import { useDraftUploads } from './useDraftUploads';

export const DEV_DRAFT_SLOT = 'uploads-dev';

const PHASES: Record<UploadPhase, { label: string; variant: BadgeProps['variant'] }> = {
  queued: { label: 'Queued', variant: 'secondary' },
  transferring: { label: 'Uploading', variant: 'default' },
  uploaded: { label: 'Uploaded', variant: 'success' },
  failed: { label: 'Failed', variant: 'destructive' },
  paused: { label: 'Paused', variant: 'warning' },
};

function percent(entry: UploadEntry): number {
  return entry.size === 0 ? 100 : Math.floor((entry.bytesTransferred / entry.size) * 100);
}

function EntryRow({ entry }: { entry: UploadEntry }) {
  const phase = PHASES[entry.phase];
  return (
    <li data-upload-phase={entry.phase} aria-label={entry.name} className="flex flex-col gap-2 border-b py-3 last:border-b-0">
      <div className="flex items-center gap-2">
        <span className="min-w-0 flex-1 truncate text-sm font-medium">{entry.name}</span>
        {entry.duplicateNotice ? <Badge variant="secondary">Already uploaded</Badge> : null}
        <Badge variant={phase.variant}>{phase.label}</Badge>
      </div>
      <div
        role="progressbar"
        aria-label={`${entry.name} progress`}
        aria-valuemin={0}
        aria-valuemax={100}
        aria-valuenow={percent(entry)}
        className="h-1.5 w-full overflow-hidden rounded-pill bg-muted"
      >
        <div className="h-full rounded-pill bg-primary transition-[width]" style={{ width: `${percent(entry)}%` }} />
      </div>
      <div className="flex items-center gap-2 text-xs text-muted-foreground">
        <span className="flex-1">
          {formatBytes(entry.bytesTransferred)} of {formatBytes(entry.size)}
          {entry.error ? <span className="text-destructive"> · {entry.error.message}</span> : null}
        </span>
        {entry.phase === 'failed' && entry.error?.retryable ? (
          <Button size="sm" variant="outline" onClick={() => uploadManager.retry(entry.localId)}>
            Retry
          </Button>
        ) : null}
        <Button size="sm" variant="ghost" onClick={() => uploadManager.remove(entry.localId)}>
          Remove
        </Button>
      </div>
    </li>
  );
}

export function UploadsDevPage() {
  const scope = useUploadScope({ draftSlot: DEV_DRAFT_SLOT });
  const { entries, serverFiles, refusals, choose } = useDraftUploads(scope);
  const limits = useUploadLimits();

  const onChoose = (event: ChangeEvent<HTMLInputElement>) => {
    choose(Array.from(event.target.files ?? []));
    event.target.value = '';
  };

  return (
    <main className="mx-auto flex min-h-screen max-w-3xl flex-col gap-4 bg-background p-6 text-foreground">
      <header className="flex flex-col gap-1">
        <h1 className="text-xl font-semibold">Uploads</h1>
        <p className="text-sm text-muted-foreground">
          Files of a draft chat, uploaded in parts. Reload the page during an upload, then choose the same file again to resume it.
        </p>
      </header>
      <Card>
        <CardHeader>
          <CardTitle>Files</CardTitle>
          <CardDescription>{uploadLimitsSummary(limits)}</CardDescription>
        </CardHeader>
        <CardContent className="flex flex-col gap-3">
          <div className="flex flex-col gap-1.5">
            <Label htmlFor="upload-files">Choose files</Label>
            <Input id="upload-files" type="file" multiple onChange={onChoose} disabled={!scope} />
          </div>
          {refusals.length > 0 ? (
            <Alert variant="destructive">
              Not added: {refusals.join(', ')}
            </Alert>
          ) : null}
          {entries.length > 0 ? (
            <ul aria-label="Chosen files" className="flex flex-col">
              {entries.map((entry) => (
                <EntryRow key={entry.localId} entry={entry} />
              ))}
            </ul>
          ) : (
            <p className="text-sm text-muted-foreground">No files yet.</p>
          )}
        </CardContent>
      </Card>
      <Card>
        <CardHeader>
          <CardTitle>On the server</CardTitle>
          <CardDescription>The draft's uploads as the live updates report them.</CardDescription>
        </CardHeader>
        <CardContent>
          {serverFiles.length > 0 ? (
            <ul aria-label="Server uploads" className="flex flex-col gap-1 text-sm">
              {serverFiles.map((file) => (
                <li key={file.uploadId} data-server-status={file.status} className="flex items-center gap-2">
                  <span className="min-w-0 flex-1 truncate">{file.name}</span>
                  <span className="text-muted-foreground">{formatBytes(file.size)}</span>
                  <Badge variant={file.status === 'transferring' ? 'default' : file.status === 'failed' ? 'destructive' : 'success'}>{file.status}</Badge>
                </li>
              ))}
            </ul>
          ) : (
            <p className="text-sm text-muted-foreground">Nothing reported yet.</p>
          )}
        </CardContent>
      </Card>
    </main>
  );
}
