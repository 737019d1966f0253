import { describe, expect, it } from 'vitest';
import { droppedFiles, filesFromDataTransfer, filesWithRelativePaths } from './droppedFiles';

// A small stand-in for the browser's file-system entries: directories hand out their children in
// batches of two, as browsers hand out large folders in batches.
type Tree = { [name: string]: Tree | string };

function entryOf(name: string, node: Tree | string, failing?: string): FileSystemEntry {
  if (typeof node === 'string') {
    return {
      name,
      isFile: true,
      isDirectory: false,
      file: (resolve: (file: File) => void, reject: (error: Error) => void) => (name === failing ? reject(new Error('unreadable')) : resolve(new File([node], name))),
    } as unknown as FileSystemEntry;
  }
  const children = Object.entries(node).map(([childName, child]) => entryOf(childName, child, failing));
  return {
    name,
    isFile: false,
    isDirectory: true,
    createReader: () => {
      let offset = 0;
      return {
        readEntries: (resolve: (entries: FileSystemEntry[]) => void) => {
          const batch = children.slice(offset, offset + 2);
          offset += batch.length;
          setTimeout(() => resolve(batch), 0);
        },
      };
    },
  } as unknown as FileSystemEntry;
}

function dataTransfer(items: { entry?: FileSystemEntry | null; file?: File | null; kind?: string }[], files: File[] = []): DataTransfer {
  return {
    items: items.map((item) => ({ kind: item.kind ?? 'file', webkitGetAsEntry: () => item.entry ?? null, getAsFile: () => item.file ?? null })),
    files,
  } as unknown as DataTransfer;
}

const paths = (selection: { files: { path: string }[] }) => selection.files.map((item) => item.path);

describe('reading dropped files', () => {
  it('walks a dropped folder with nested, empty and many-batch folders', async () => {
    const folder = entryOf('F', { 'a.csv': 'a', x: { 'b.csv': 'b' }, empty: {}, 'c.csv': 'c', 'd.csv': 'd' });
    const selection = await filesFromDataTransfer(dataTransfer([{ entry: folder }, { entry: entryOf('top.txt', 'top') }]));
    expect(paths(selection)).toEqual(['F/a.csv', 'F/x/b.csv', 'F/c.csv', 'F/d.csv', 'top.txt']);
    expect(selection.folders).toEqual(['F', 'F/x', 'F/empty']);
  });

  it('takes an item without an entry by its file name, and falls back to the plain files without file items', async () => {
    const plain = new File(['p'], 'plain.csv');
    expect(paths(await filesFromDataTransfer(dataTransfer([{ file: plain }])))).toEqual(['plain.csv']);
    const fallback = await filesFromDataTransfer(dataTransfer([{ kind: 'string' }], [plain]));
    expect(fallback).toEqual({ files: [{ file: plain, path: 'plain.csv' }], folders: [] });
    expect(await droppedFiles(dataTransfer([{ entry: entryOf('F', { 'a.csv': 'a' }) }]))).toHaveLength(1);
  });

  it('rejects the whole read when one file cannot be read', async () => {
    const folder = entryOf('F', { 'a.csv': 'a', 'bad.csv': 'b' }, 'bad.csv');
    await expect(filesFromDataTransfer(dataTransfer([{ entry: folder }]))).rejects.toThrow('unreadable');
  });

  it('gives chosen files their relative paths inside a chosen folder', () => {
    const inFolder = new File(['a'], 'a.csv');
    Object.defineProperty(inFolder, 'webkitRelativePath', { value: 'F/x/a.csv' });
    expect(filesWithRelativePaths([inFolder, new File(['b'], 'b.csv')]).map((item) => item.path)).toEqual(['F/x/a.csv', 'b.csv']);
  });
});
