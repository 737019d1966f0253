// The files of a composer and the adapter through which the composer adds, sends and removes
// them. The upload manager's adapter implements the same interface; until a composer has one,
// the local adapter keeps the chosen files in the composer and sends them as they are.

export type ComposerAttachmentStatus =
  | { type: 'requires-action'; reason: 'composer-send' }
  | { type: 'running' }
  | { type: 'complete' };

export interface ComposerAttachment {
  id: string;
  type: 'image' | 'document';
  name: string;
  contentType: string;
  file: File;
  status: ComposerAttachmentStatus;
}

/** An attachment as it goes out with a message. */
export interface SentAttachment extends ComposerAttachment {
  status: { type: 'complete' };
  content: [{ type: 'file'; filename: string; mimeType: string; data: '' }];
}

export interface ComposerAttachmentAdapter {
  /** The file input's accept list. */
  accept: string;
  /** The file as an attachment of the composer; throws when the file cannot be attached. */
  add: (input: { file: File }) => Promise<ComposerAttachment> | ComposerAttachment;
  /** Called for each attachment when its message is sent. */
  send: (attachment: ComposerAttachment) => Promise<SentAttachment> | SentAttachment;
  remove: (attachment: ComposerAttachment) => Promise<void> | void;
}

const DEFAULT_CONTENT_TYPE = 'application/octet-stream';

export function attachmentOfFile(file: File, id: string): ComposerAttachment {
  const contentType = file.type || DEFAULT_CONTENT_TYPE;
  return {
    id,
    type: contentType.startsWith('image/') ? 'image' : 'document',
    name: file.name,
    contentType,
    file,
    status: { type: 'requires-action', reason: 'composer-send' },
  };
}

export function sentAttachment(attachment: ComposerAttachment): SentAttachment {
  return {
    ...attachment,
    status: { type: 'complete' },
    content: [{ type: 'file', filename: attachment.name, mimeType: attachment.contentType, data: '' }],
  };
}

/** Keeps files in the composer only and sends them unchanged. */
export function createLocalAttachmentAdapter(newId: () => string = () => crypto.randomUUID()): ComposerAttachmentAdapter {
  return {
    accept: '*',
    add: ({ file }) => attachmentOfFile(file, newId()),
    send: sentAttachment,
    remove: () => undefined,
  };
}
