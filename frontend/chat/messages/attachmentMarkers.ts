// The text markers by which a user message carries its files: one "[File adjunto: ...]" line per
// file after the message text. The server and the agent read the same lines, so the form is
// fixed, including its Spanish words.
import type { AttachmentDescriptor } from '../runs/agentRunTypes';

const DEFAULT_CONTENT_TYPE = 'application/octet-stream';

/** What the upload manager knows of a file it has seen. */
export interface UploadEntryLike {
  name: string;
  size?: number;
  contentType?: string;
  uploadId?: string;
}

/** Finds the upload manager's entry of a file, when it has one. */
export type UploadEntryLookup = (file: File) => UploadEntryLike | undefined;

function describe(name: string, size: number | undefined, contentType: string | undefined, uploadId?: string): AttachmentDescriptor {
  const descriptor: AttachmentDescriptor = { name, contentType: contentType || DEFAULT_CONTENT_TYPE };
  if (size !== undefined) descriptor.size = size;
  if (uploadId) descriptor.uploadId = uploadId.toLowerCase();
  return descriptor;
}

/** The descriptor of a file: from the upload manager's entry when it knows the file, else the file's own. */
export function attachmentDescriptor(file: File, lookup?: UploadEntryLookup): AttachmentDescriptor {
  const entry = lookup?.(file);
  if (entry) return describe(entry.name, entry.size, entry.contentType, entry.uploadId);
  return describe(file.name, file.size, file.type);
}

export type AttachmentSource = File | AttachmentDescriptor;

function toDescriptor(source: AttachmentSource, lookup?: UploadEntryLookup): AttachmentDescriptor {
  return typeof File !== 'undefined' && source instanceof File ? attachmentDescriptor(source, lookup) : (source as AttachmentDescriptor);
}

/** The marker of one file. */
export function attachmentMarker(source: AttachmentSource, lookup?: UploadEntryLookup): string {
  const { name, size, contentType, uploadId } = toDescriptor(source, lookup);
  const upload = uploadId ? `; uploadId=${uploadId}` : '';
  return `[File adjunto: ${name}; ${size ?? 0} bytes; ${contentType || DEFAULT_CONTENT_TYPE}${upload}]`;
}

/** The trimmed text followed by a blank line and one marker line per file; the text alone without files. */
export function messageWithAttachmentMarkers(
  text: string,
  files: readonly AttachmentSource[],
  lookup?: UploadEntryLookup,
): string {
  const trimmed = text.trim();
  if (files.length === 0) return trimmed;
  return `${trimmed}\n\n${files.map((file) => attachmentMarker(file, lookup)).join('\n')}`;
}

// Ignoring letter case: the name is the shortest text that lets the rest match; white space may
// follow each colon and semicolon, surround the digits and precede the closing bracket. The name and
// the content type are bounded (a file name has at most 255 bytes), so that a crafted message cannot
// make the search backtrack for seconds.
const ATTACHMENT_MARKER =
  /\[File adjunto:\s*([^\n]{0,1024}?);\s*(\d+)\s*bytes;\s*([^\]\n]{0,255}?)(?:;\s*uploadId=([0-9a-f-]{36}))?\s*\]/gi;
const TURN_ATTACHMENTS_MARKER = /\[Turn attachments uploadIds=[^\]]*\]/g;

/** The text without its attachment markers, and the files the markers name. */
export function parseAttachmentMarkers(text: string): { text: string; attachments: AttachmentDescriptor[] } {
  const attachments: AttachmentDescriptor[] = [];
  const rest = text.replace(ATTACHMENT_MARKER, (_marker, name: string, digits: string, contentType: string, uploadId?: string) => {
    const size = Number(digits);
    attachments.push(describe(name.trim(), Number.isFinite(size) ? size : undefined, contentType.trim(), uploadId));
    return '';
  });
  return { text: rest.replace(TURN_ATTACHMENTS_MARKER, '').trim(), attachments };
}
