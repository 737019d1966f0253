// The files sent with a user's message: one small card per file with its icon, name and extension.
// In a chat a card is a button that opens the file's detail in a popover.
import { FileText, Image } from 'lucide-react';
import { useState } from 'react';
import { Popover, PopoverContent, PopoverTrigger } from '../../platform/ui';
import { uploadIdFromAttachmentId, type DisplayAttachment } from '../messages/displayMessage';
import { SentFileDetail } from './SentFileDetail';

export interface SentMessageAttachmentsProps {
  attachments: readonly DisplayAttachment[];
  /** The chat the files were sent in, when the thread has one. */
  chatId?: string;
}

/** The last extension of the name, in capitals; null without a ".". */
export function extensionLabel(name: string): string | null {
  const dot = name.lastIndexOf('.');
  return dot >= 0 && dot < name.length - 1 ? name.slice(dot + 1).toUpperCase() : null;
}

const CARD = 'flex w-60 items-center gap-2 rounded-lg border border-border bg-card px-3 py-2 text-left text-sm';

function CardFace({ attachment }: { attachment: DisplayAttachment }) {
  const Icon = attachment.type === 'image' ? Image : FileText;
  const extension = extensionLabel(attachment.name);
  return (
    <>
      <Icon aria-hidden="true" className="size-4 shrink-0 text-muted-foreground" />
      <span className="min-w-0 flex-1 truncate">{attachment.name}</span>
      {extension ? <span className="text-xs text-muted-foreground">{extension}</span> : null}
    </>
  );
}

function SentMessageAttachment({ attachment, chatId }: { attachment: DisplayAttachment; chatId: string | undefined }) {
  const [open, setOpen] = useState(false);
  if (chatId === undefined) {
    return (
      <li className={CARD}>
        <CardFace attachment={attachment} />
      </li>
    );
  }
  return (
    <li>
      <Popover open={open} onOpenChange={setOpen}>
        <PopoverTrigger asChild>
          <button
            type="button"
            aria-label={attachment.name}
            className={`${CARD} hover:bg-secondary-hover focus-visible:outline-2 focus-visible:outline-ring`}
          >
            <CardFace attachment={attachment} />
          </button>
        </PopoverTrigger>
        <PopoverContent align="end" className="w-auto">
          <SentFileDetail chatId={chatId} uploadId={uploadIdFromAttachmentId(attachment.id)} name={attachment.name} onOpenImage={() => setOpen(false)} />
        </PopoverContent>
      </Popover>
    </li>
  );
}

export function SentMessageAttachments({ attachments, chatId }: SentMessageAttachmentsProps) {
  if (attachments.length === 0) return null;
  return (
    <ul aria-label="Attached files" data-slot="sent-message-attachments" className="flex flex-wrap justify-end gap-2">
      {attachments.map((attachment) => (
        <SentMessageAttachment key={attachment.id} attachment={attachment} chatId={chatId} />
      ))}
    </ul>
  );
}
