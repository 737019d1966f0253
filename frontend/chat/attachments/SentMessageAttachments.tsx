// The files sent with a user's message. A stand-in until the attachments build their cards: one
// small card per file with its name and extension.
import { FileText, Image } from 'lucide-react';
import type { DisplayAttachment } from '../messages/displayMessage';

export interface SentMessageAttachmentsProps {
  attachments: readonly DisplayAttachment[];
  /** The chat the files were sent in, when the thread has one. */
  chatId?: string;
}

function extensionOf(name: string): string | null {
  const dot = name.lastIndexOf('.');
  return dot >= 0 && dot < name.length - 1 ? name.slice(dot + 1).toUpperCase() : null;
}

export function SentMessageAttachments({ attachments }: SentMessageAttachmentsProps) {
  if (attachments.length === 0) return null;
  return (
    <ul aria-label="Attached files" data-slot="sent-message-attachments" className="flex flex-wrap justify-end gap-2">
      {attachments.map((attachment) => {
        const Icon = attachment.type === 'image' ? Image : FileText;
        const extension = extensionOf(attachment.name);
        return (
          <li key={attachment.id} className="flex w-60 items-center gap-2 rounded-lg border border-border bg-card px-3 py-2 text-sm">
            <Icon aria-hidden="true" className="size-4 shrink-0 text-muted-foreground" />
            <span className="min-w-0 flex-1 truncate">{attachment.name}</span>
            {extension ? <span className="text-xs text-muted-foreground">{extension}</span> : null}
          </li>
        );
      })}
    </ul>
  );
}
