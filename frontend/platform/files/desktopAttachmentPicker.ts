// The desktop half of choosing attachments: the native open dialog, then each chosen file's size and
// bytes through the shell. Loaded on first use only.
import { fsReadFile, fsStat } from '../desktop/shellCommands';
import { invokeDesktopCommand } from '../desktop/shellBridge';
import { ATTACHMENT_DIALOG_FILTER, attachmentFileType, attachmentRefusal, validateAttachmentFile } from './attachmentFiles';
import { FileSelectionError } from './FileSelectionError';
import type { UploadLimits } from './uploadLimits';

function isFilledText(value: unknown): value is string {
  return typeof value === 'string' && value.trim() !== '';
}

function entryPath(entry: unknown): string | null {
  if (isFilledText(entry)) return entry;
  if (entry !== null && typeof entry === 'object' && 'path' in entry && isFilledText(entry.path)) return entry.path;
  return null;
}

/**
 * The chosen paths in the dialog's answer: a list, one path, or one record with a path. Anything
 * else, a cancelled dialog among them, chooses nothing.
 */
export function chosenPaths(answer: unknown): string[] {
  if (Array.isArray(answer)) return answer.map(entryPath).filter((path): path is string => path !== null);
  const single = entryPath(answer);
  return single === null ? [] : [single];
}

/** The last segment of a path, after its last "/" or "\". */
export function baseName(path: string): string {
  return path.slice(Math.max(path.lastIndexOf('/'), path.lastIndexOf('\\')) + 1);
}

async function statSize(path: string): Promise<number | null> {
  try {
    const { size } = await fsStat(path);
    return Number.isFinite(size) ? size : null;
  } catch {
    // The size is checked again once the bytes are in.
    return null;
  }
}

/**
 * Refuses, before any file is read, a choice that the limits would refuse anyway: too many files,
 * a file whose reported size is over its limit, a file of another type. Reading comes after, so a
 * large choice is never pulled into the page only to be thrown away.
 */
async function refuseBeforeReading(paths: readonly string[], limits: UploadLimits): Promise<void> {
  if (paths.length > limits.maxFilesPerTurn) throw new FileSelectionError('too-many-files');
  for (const path of paths) {
    const size = await statSize(path);
    if (size !== null && size > limits.maxFileBytes) throw new FileSelectionError('file-too-large');
    const refusal = attachmentRefusal(baseName(path), size, limits);
    if (refusal) throw refusal;
  }
}

async function readAttachment(path: string, limits: UploadLimits): Promise<File> {
  const bytes = await fsReadFile(path);
  if (bytes.byteLength > limits.maxFileBytes) throw new FileSelectionError('file-too-large');
  const file = new File([bytes as Uint8Array<ArrayBuffer>], baseName(path), { type: attachmentFileType(path) });
  return validateAttachmentFile(file, limits);
}

/** Asks for files and answers them, all or none. Rejects only with a FileSelectionError. */
export async function pickAttachmentFiles(limits: UploadLimits): Promise<File[]> {
  try {
    const answer = await invokeDesktopCommand('plugin:dialog|open', {
      options: { multiple: true, directory: false, filters: [ATTACHMENT_DIALOG_FILTER] },
    });
    const paths = chosenPaths(answer);
    await refuseBeforeReading(paths, limits);
    const files: File[] = [];
    for (const path of paths) files.push(await readAttachment(path, limits));
    return files;
  } catch (error) {
    if (error instanceof FileSelectionError) throw error;
    console.error('Could not read the chosen files', error);
    throw new FileSelectionError('read-failed');
  }
}
