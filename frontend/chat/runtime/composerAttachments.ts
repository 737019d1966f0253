// The files of a composer and the adapter through which the composer adds, sends and removes
// them: each file is checked against the accepted types and limits and handed to the upload
// manager under the composer's upload scope.
import { FileSelectionError, validateAttachmentFile } from '../../platform/files';
import { ATTACHMENT_ACCEPT, attachmentContentType, refusalSelectionCode } from '../attachments/attachmentRules';
import { uploadManager } from '../uploads/pageUploads';
import type { UploadManagerLike } from '../uploads/uploadManagerOnDemand';
import { uploadScopeKey, type UploadEntry, type UploadScope } from '../uploads/uploadRecords';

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

/** The composer's record of a file, with the type its content type says. */
export function attachmentOfFile(file: File, id: string, contentType: string = attachmentContentType(file)): ComposerAttachment {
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

/** The attachment of an upload entry: its id is the entry's local id. */
export function composerAttachmentOf(entry: UploadEntry, file: File): ComposerAttachment {
  return attachmentOfFile(file, entry.localId, entry.contentType || attachmentContentType(file));
}

type AdapterManager = Pick<UploadManagerLike, 'add' | 'entry' | 'entryForFile' | 'limits' | 'markSent' | 'remove'>;

/**
 * The composer's adapter over the upload manager. With a scope every file becomes an entry that
 * uploads at once; without one the file is only held in the composer until a scope exists.
 */
export function composerAttachmentAdapter(
  scope: UploadScope | null | undefined,
  manager: AdapterManager = uploadManager,
  newId: () => string = () => crypto.randomUUID(),
): ComposerAttachmentAdapter {
  return {
    accept: ATTACHMENT_ACCEPT,
    async add({ file }) {
      const known = manager.entryForFile(file);
      if (known) return composerAttachmentOf(known, file);
      validateAttachmentFile(file, manager.limits());
      if (!scope) return attachmentOfFile(file, newId());
      const { accepted, rejected } = await manager.add(scope, [file]);
      const refusal = rejected[0];
      if (refusal) throw new FileSelectionError(refusalSelectionCode(refusal.code));
      const entry = accepted[0];
      if (!entry) throw new FileSelectionError('read-failed');
      return composerAttachmentOf(entry, file);
    },
    send(attachment) {
      manager.markSent([attachment.id]);
      return sentAttachment(attachment);
    },
    remove(attachment) {
      const entry = manager.entry(attachment.id);
      // A composer never removes the file of another scope (one it still shows while switching).
      if (entry && scope && entry.scopeKey !== uploadScopeKey(scope)) return;
      manager.remove(attachment.id);
    },
  };
}
