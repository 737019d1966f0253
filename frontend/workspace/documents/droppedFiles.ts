// Files chosen or dropped with their paths inside the chosen or dropped folders. A dropped folder
// is walked through the browser's file-system entries, batch after batch, so its empty subfolders
// are known too.

export interface FileWithPath {
  file: File;
  /** The path relative to the chosen or dropped place, "/"-separated. */
  path: string;
}

export interface FileSelection {
  files: FileWithPath[];
  /** Relative paths of the folders met, each once. */
  folders: string[];
}

/** Each file with its relative path inside a chosen folder, or its name when it has none. */
export function filesWithRelativePaths(files: Iterable<File>): FileWithPath[] {
  return [...files].map((file) => ({ file, path: file.webkitRelativePath || file.name }));
}

function readFile(entry: FileSystemFileEntry): Promise<File> {
  return new Promise((resolve, reject) => entry.file(resolve, reject));
}

function readBatch(reader: FileSystemDirectoryReader): Promise<FileSystemEntry[]> {
  return new Promise((resolve, reject) => reader.readEntries(resolve, reject));
}

const isFileEntry = (entry: FileSystemEntry): entry is FileSystemFileEntry => entry.isFile;
const isDirectoryEntry = (entry: FileSystemEntry): entry is FileSystemDirectoryEntry => entry.isDirectory;

async function walk(entry: FileSystemEntry, parent: string, selection: FileSelection, folders: Set<string>): Promise<void> {
  const path = parent === '' ? entry.name : `${parent}/${entry.name}`;
  if (isFileEntry(entry)) {
    selection.files.push({ file: await readFile(entry), path });
    return;
  }
  if (!isDirectoryEntry(entry)) return;
  if (!folders.has(path)) {
    folders.add(path);
    selection.folders.push(path);
  }
  const reader = entry.createReader();
  for (;;) {
    const batch = await readBatch(reader);
    if (batch.length === 0) return;
    for (const child of batch) await walk(child, path, selection, folders);
  }
}

/**
 * The dropped files and folders: folders walked with their relative paths; without dropped items
 * of kind file, the plain dropped files. A file-system error rejects the whole read.
 */
export async function filesFromDataTransfer(dataTransfer: DataTransfer): Promise<FileSelection> {
  const items = [...dataTransfer.items].filter((item) => item.kind === 'file');
  if (items.length === 0) return { files: filesWithRelativePaths(dataTransfer.files), folders: [] };
  // Entries and files are taken from every item before anything is awaited: the browser empties
  // the drop's items once the handler returns.
  const taken = items.map((item) => ({ entry: item.webkitGetAsEntry(), file: item.getAsFile() }));
  const selection: FileSelection = { files: [], folders: [] };
  const folders = new Set<string>();
  for (const { entry, file } of taken) {
    if (entry) await walk(entry, '', selection, folders);
    else if (file) selection.files.push({ file, path: file.name });
  }
  return selection;
}

/** The dropped files with their relative paths, without the folders. */
export async function droppedFiles(dataTransfer: DataTransfer): Promise<FileWithPath[]> {
  return (await filesFromDataTransfer(dataTransfer)).files;
}
