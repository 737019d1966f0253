// The line under a reply too long to show in full: how much of it shows, and, once it has arrived,
// "Show more" (the next part) and a download of the whole text through the platform's file saving
// (the native save dialog inside the desktop shell, a download in a browser).
import { useState } from 'react';
import { Download } from 'lucide-react';
import { saveTextFile } from '../../platform/files';
import { useTexts } from '../../platform/i18n';
import { Button, toast } from '../../platform/ui';
import { REPLY_FILE_NAME } from './longReply';

export interface LongReplyNoticeProps {
  /** The whole reply. */
  text: string;
  /** How many of its characters show. */
  shownLength: number;
  /** The reply is still arriving: only the notice shows. */
  streaming: boolean;
  onShowMore: () => void;
}

/** Saves the whole reply, one save at a time; a failure shows a toast and leaves nothing else changed. */
function useReplyDownload(text: string, failedText: string): { saving: boolean; download: () => void } {
  const [saving, setSaving] = useState(false);
  const download = () => {
    if (saving) return;
    setSaving(true);
    void saveTextFile(REPLY_FILE_NAME, text)
      .catch(() => toast.error(failedText))
      .finally(() => setSaving(false));
  };
  return { saving, download };
}

export function LongReplyNotice({ text, shownLength, streaming, onShowMore }: LongReplyNoticeProps) {
  const { t } = useTexts('chat');
  const { saving, download } = useReplyDownload(text, t('longReply.downloadFailed'));
  return (
    <div data-slot="long-reply-notice" className="flex flex-col gap-2 rounded-lg border border-border bg-muted/40 px-3 py-2 text-sm text-muted-foreground">
      <p>{streaming ? t('longReply.arriving') : t('longReply.shortened', { shown: shownLength, total: text.length })}</p>
      {streaming ? null : (
        <div className="flex flex-wrap gap-2">
          <Button type="button" variant="outline" size="sm" onClick={onShowMore}>
            {t('longReply.showMore')}
          </Button>
          <Button type="button" variant="outline" size="sm" disabled={saving} onClick={download}>
            <Download aria-hidden="true" />
            {t('longReply.download')}
          </Button>
        </div>
      )}
    </div>
  );
}
