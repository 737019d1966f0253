import { act, renderHook, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { setUpPageWorld, signIn } from '../../testing/pageWorld';
import { documentUploadsSnapshot, enqueueDocumentUpload, resetDocumentUploads } from './documentUploads';
import type { FileSelection } from './droppedFiles';
import { DOCUMENT_UPLOAD_SUBMISSION, useUploadDocumentsDialog, type UploadDocumentsDialogOptions } from './useUploadDocumentsDialog';

const world = setUpPageWorld();
afterEach(() => resetDocumentUploads());

const file = (path: string, size = 4) => ({ file: new File([new Uint8Array(size)], path.split('/').at(-1) ?? path), path });

function openDialog(options: Partial<UploadDocumentsDialogOptions> = {}) {
  signIn(world);
  const onClose = vi.fn();
  const onUploadStarted = vi.fn();
  const view = renderHook((props: UploadDocumentsDialogOptions) => useUploadDocumentsDialog(props), {
    initialProps: { projectId: 'p1', isOpen: true, initialFolder: 'Reports', onClose, onUploadStarted, ...options },
  });
  const submit = async () => {
    await act(() => view.result.current.submit());
  };
  return { view, onClose, onUploadStarted, submit, state: () => view.result.current.state };
}

const queuedPaths = () => documentUploadsSnapshot().map((upload) => upload.path);

describe('the upload dialog workflow', () => {
  it('offers the folders of the dialog’s project, never those of the project before', async () => {
    world.server.documents.addFolder('p1', 'Reports');
    world.server.documents.addFolder('p2', 'Invoices');
    const { view, state } = openDialog();
    const paths = () => state().folders.map((folder) => folder.path);
    await waitFor(() => expect(paths()).toEqual(['Reports']));
    const held = world.server.holdNext('GET', '/projects/p2/documents/folders');
    view.rerender({ projectId: 'p2', isOpen: true, initialFolder: '', onClose: vi.fn(), onUploadStarted: vi.fn() });
    await held.arrived;
    expect(paths()).toEqual([]);
    held.release();
    await waitFor(() => expect(paths()).toEqual(['Invoices']));
  });

  it('opens with the given folder and selection without junk, and takes a choice with its parent folders shallow first', () => {
    const initialSelection: FileSelection = { files: [file('F/a.csv'), file('F/.DS_Store')], folders: ['F', 'F/__MACOSX'] };
    const { view, state } = openDialog({ initialSelection });
    expect(state().selection).toEqual({ files: [initialSelection.files[0]], folders: ['F'] });
    expect(state().destination).toEqual({ folder: 'Reports', newFolderName: null });
    act(() => view.result.current.take([file('G/x/y/b.csv'), file('G/c.csv')], ['G/empty']));
    expect(state().selection.folders).toEqual(['G', 'G/empty', 'G/x', 'G/x/y']);
  });

  it('keeps the previous selection when more files than the limit are chosen', () => {
    const { view, state } = openDialog();
    act(() => view.result.current.take([file('one.csv')]));
    act(() => view.result.current.take(Array.from({ length: 51 }, (_unused, index) => file(`f${String(index)}.csv`))));
    expect(state().error).toBe('Select up to 50 files per upload.');
    expect(state().selection.files.map((item) => item.path)).toEqual(['one.csv']);
  });

  it('shows the unsupported files first, then uploads the others into the destination', async () => {
    const { view, submit, state, onClose, onUploadStarted } = openDialog();
    act(() => view.result.current.take([file('a.csv'), file('b.zip')]));
    await submit();
    expect(state().reviewShown).toBe(true);
    expect(view.result.current.unsupported.map((item) => item.path)).toEqual(['b.zip']);
    expect(queuedPaths()).toEqual([]);
    await submit();
    expect(queuedPaths()).toEqual(['Reports/a.csv']);
    expect(onUploadStarted).toHaveBeenCalledWith('Reports');
    expect(onClose).toHaveBeenCalled();
  });

  it('refuses a blank new folder name and a path still uploading, queuing nothing', async () => {
    const { view, submit, state } = openDialog();
    act(() => view.result.current.take([file('a.csv')]));
    act(() => view.result.current.setDestination({ folder: 'Reports', newFolderName: '   ' }));
    await submit();
    expect(state().error).toBe('Give the new folder a name.');
    act(() => view.result.current.setDestination({ folder: 'REPORTS', newFolderName: null }));
    world.server.holdNext('POST', '/projects/:projectId/documents');
    await act(async () => {
      await enqueueDocumentUpload('p1', file('a.csv').file, 'Reports/A.csv');
    });
    await submit();
    expect(state().error).toBe('A file at this location is still uploading. Wait for it to finish and try again.');
    expect(queuedPaths()).toEqual(['Reports/A.csv']);
  });

  it('follows the listing to its end, prompts on a clash, and prompts again when the clashing document changed', async () => {
    signIn(world);
    for (let index = 0; index < 150; index += 1) world.server.documents.add({ projectId: 'p1', path: `Reports/${String(index).padStart(3, '0')}.csv` });
    const clash = world.server.documents.add({ projectId: 'p1', path: 'Reports/Q1.CSV' });
    const { view, submit, state } = openDialog();
    act(() => view.result.current.take([file('q1.csv')]));
    await submit();
    expect(state().prompt?.paths).toEqual(['Reports/q1.csv']);
    expect(world.server.requests.filter((request) => request.path === '/projects/p1/documents').length).toBe(2);
    act(() => view.result.current.setMode('replace'));
    clash.updatedAt = '2030-01-01T00:00:00.000Z';
    await submit();
    expect(state().prompt).not.toBeNull();
    expect(state().mode).toBe('keep');
    expect(queuedPaths()).toEqual([]);
    act(() => view.result.current.setMode('replace'));
    await submit();
    expect(documentUploadsSnapshot()).toEqual([expect.objectContaining({ path: 'Reports/q1.csv', replacement: { id: clash.id, updatedAt: '2030-01-01T00:00:00.000Z' } })]);
  });

  it('keeps both files under a new name and creates the selected folders, the empty one included, shallow first', async () => {
    signIn(world);
    world.server.documents.add({ projectId: 'p1', path: 'Reports/F/a.csv' });
    world.server.documents.addFolder('p1', 'Reports/F');
    const { view, submit, state } = openDialog();
    act(() => view.result.current.take([file('F/a.csv'), file('F/x/b.csv')], ['F', 'F/empty']));
    await submit();
    expect(state().prompt?.paths).toEqual(['F/a.csv'].map((path) => `Reports/${path}`));
    await submit();
    await waitFor(() => expect(queuedPaths()).toEqual(['Reports/F/a (2).csv', 'Reports/F/x/b.csv']));
    expect(world.server.requests.filter((request) => request.method === 'POST' && request.path === '/projects/p1/documents/folders').map((request) => request.body)).toEqual([
      '{"path":"Reports/F/empty"}',
      '{"path":"Reports/F/x"}',
    ]);
  });

  it.each([
    { name: '201 without a body', answer: () => new Response(null, { status: 201 }) },
    { name: '204', answer: () => new Response(null, { status: 204 }) },
  ])('uploads into a new folder whose creation is answered $name', async ({ answer }) => {
    const { view, submit, state, onClose } = openDialog();
    world.server.route('POST', '/projects/:projectId/documents/folders', answer);
    act(() => view.result.current.take([file('March/a.csv')]));
    await submit();
    expect(state().error).toBeNull();
    await waitFor(() => expect(queuedPaths()).toEqual(['Reports/March/a.csv']));
    expect(world.server.requests.filter((request) => request.method === 'POST' && request.path === '/projects/p1/documents/folders').map((request) => request.body)).toEqual([
      '{"path":"Reports/March"}',
    ]);
    expect(onClose).toHaveBeenCalled();
  });

  it('refuses an empty file when it is chosen, with its reason, and uploads the others', async () => {
    const { view, submit, state } = openDialog();
    act(() => view.result.current.take([file('a.csv'), file('F/empty.csv', 0), file('b.csv')]));
    expect(state().error).toBe('empty.csv: the file is empty.');
    expect(state().selection.files.map((item) => item.path)).toEqual(['a.csv', 'b.csv']);
    await submit();
    await waitFor(() => expect(queuedPaths()).toEqual(['Reports/a.csv', 'Reports/b.csv']));
  });

  it('stays open with only the refused files when the queue refuses some', async () => {
    const enqueue = vi.fn((_projectId: string, queued: File) => Promise.resolve(queued.name === 'b.csv' ? '' : 'id'));
    const { view, submit, state, onClose, onUploadStarted } = openDialog({ dependencies: { ...DOCUMENT_UPLOAD_SUBMISSION, enqueue } });
    const refused = file('b.csv');
    act(() => view.result.current.take([file('a.csv'), refused], ['']));
    await submit();
    expect(state().selection).toEqual({ files: [refused], folders: [] });
    expect(state().error).toBe('1 files could not be queued. Review the upload errors and choose another selection.');
    expect(onUploadStarted).toHaveBeenCalledWith('Reports');
    expect(onClose).not.toHaveBeenCalled();
  });

  it('ignores a second submit while one works, and a close then', async () => {
    signIn(world);
    const hold = world.server.holdNext('GET', '/projects/:projectId/documents');
    const { view, state, onClose } = openDialog();
    act(() => view.result.current.take([file('a.csv')]));
    let first: Promise<void> = Promise.resolve();
    act(() => {
      first = view.result.current.submit();
    });
    await hold.arrived;
    expect(state().working).toBe(true);
    await act(() => view.result.current.submit());
    act(() => view.result.current.close());
    expect(onClose).not.toHaveBeenCalled();
    hold.release();
    await act(() => first);
    expect(queuedPaths()).toEqual(['Reports/a.csv']);
  });
});
