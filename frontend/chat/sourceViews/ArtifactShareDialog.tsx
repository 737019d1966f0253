// Sharing and exporting an artifact: a modal with two tabs, "Share" (the Apps' sharing panel with
// the artifact's client, kept mounted) and "Export" (mounted while chosen). Escape, the backdrop
// and the close button all close it.
import { Share2, X } from 'lucide-react';
import { useMemo, useState } from 'react';
import { useTexts } from '../../platform/i18n';
import { Button, useModalDialog } from '../../platform/ui';
import { useChatSlots } from '../sessions/chatSlots';
import { artifactShareClient } from '../sources/artifactSharing';
import { ArtifactExportPanel } from './ArtifactExportPanel';

export interface ArtifactShareDialogProps {
  chatId: string;
  artifactId: string;
  title: string;
  html: string | null;
  open: boolean;
  onClose: () => void;
}

type Tab = 'share' | 'export';

function ShareDialogContent({ chatId, artifactId, title, html, onClose }: Omit<ArtifactShareDialogProps, 'open'>) {
  const { t } = useTexts('panels');
  const sharePanels = useChatSlots('artifact-share');
  const [tab, setTab] = useState<Tab>('share');
  const client = useMemo(() => artifactShareClient(chatId), [chatId]);
  const tabButton = (value: Tab, label: string) => (
    <button
      id={`artifact-share-tab-${value}`}
      type="button"
      role="tab"
      aria-selected={tab === value}
      aria-controls={`artifact-share-panel-${value}`}
      className="flex-1 rounded-md px-3 py-1 text-sm aria-selected:bg-background aria-selected:shadow-sm"
      onClick={() => setTab(value)}
    >
      {label}
    </button>
  );
  return (
    <div className="flex flex-col gap-4 p-5">
      <div className="flex items-center gap-2">
        <h2 className="min-w-0 flex-1 truncate text-base font-semibold" title={title}>
          {title}
        </h2>
        <Button id="artifact-share-close" type="button" variant="ghost" size="icon" className="rounded-full" aria-label={t('artifactShare.close')} onClick={onClose}>
          <X aria-hidden="true" />
        </Button>
      </div>
      <div role="tablist" aria-label={t('artifactShare.share')} className="flex gap-1 rounded-lg bg-muted p-1">
        {tabButton('share', t('artifactShare.share'))}
        {tabButton('export', t('artifactShare.export'))}
      </div>
      <div id="artifact-share-panel-share" role="tabpanel" aria-labelledby="artifact-share-tab-share" hidden={tab !== 'share'}>
        {sharePanels.map(({ View }, index) => (
          <View key={index} appId={artifactId} appName={title} onClose={onClose} client={client} testIdPrefix="artifact-share" embedded />
        ))}
      </div>
      {tab === 'export' ? (
        <div id="artifact-share-panel-export" role="tabpanel" aria-labelledby="artifact-share-tab-export">
          <ArtifactExportPanel title={title} html={html} />
        </div>
      ) : null}
    </div>
  );
}

export function ArtifactShareDialog({ chatId, artifactId, title, html, open, onClose }: ArtifactShareDialogProps) {
  const dialogRef = useModalDialog(open);
  // Every opening mounts the content anew, so it starts on the "share" tab.
  return (
    <dialog
      id="artifact-share-dialog"
      ref={dialogRef}
      aria-label={title}
      className="m-auto w-[min(32rem,calc(100vw-2rem))] rounded-xl border border-border bg-background p-0 text-foreground backdrop:bg-black/40"
      onCancel={(event) => {
        event.preventDefault();
        onClose();
      }}
      onClose={() => {
        if (open) onClose();
      }}
      onPointerDown={(event) => {
        if (event.target === event.currentTarget) onClose();
      }}
    >
      {open ? <ShareDialogContent chatId={chatId} artifactId={artifactId} title={title} html={html} onClose={onClose} /> : null}
    </dialog>
  );
}

export function ArtifactShareButton({ chatId, artifactId, title, html }: { chatId: string; artifactId: string; title: string; html: string | null }) {
  const { t } = useTexts('panels');
  const [open, setOpen] = useState(false);
  return (
    <>
      <Button id="artifact-share-button" type="button" variant="outline" size="sm" onClick={() => setOpen(true)}>
        <Share2 aria-hidden="true" />
        {t('artifactShare.share')}
      </Button>
      <ArtifactShareDialog chatId={chatId} artifactId={artifactId} title={title} html={html} open={open} onClose={() => setOpen(false)} />
    </>
  );
}
