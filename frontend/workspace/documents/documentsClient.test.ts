import { describe, expect, it, vi } from 'vitest';
import { CORRELATION_HEADER } from '../../platform/api';
import { PROJECT_DOCUMENTS_CHANGED_EVENT } from '../../platform/events';
import { json } from '../../testing/fakeWorkspaceServer';
import { setUpPageWorld, signIn } from '../../testing/pageWorld';
import {
  createDocumentFolder,
  deleteDocumentFolder,
  deleteProjectDocument,
  documentContentUrl,
  fetchAllDocumentMentions,
  fetchDocumentFolders,
  fetchProjectDocuments,
  moveDocumentFolder,
  moveProjectDocument,
  uploadProjectDocument,
} from './documentsClient';
import { ProjectDocumentError } from './ProjectDocumentError';

const world = setUpPageWorld();

const relative = (url: string) => url.replace(/^.*\/api/, '');
const file = (name: string, text = 'a,b\n1,2\n') => new File([text], name, { type: 'text/csv' });

describe('the documents calls', () => {
  it('send the list query only with the options given, and no correlation header', async () => {
    signIn(world);
    world.server.documents.add({ projectId: 'p1', path: 'Reports/q1.csv' });
    const page = await fetchProjectDocuments('p1');
    await fetchProjectDocuments('p1', { folder: 'Reports', direct: true, q: 'q1', extension: 'csv', cursor: '0', limit: 20 });
    await fetchProjectDocuments('p1', { direct: false });
    expect(page.items.map((document) => [document.path, document.name, document.folder])).toEqual([['Reports/q1.csv', 'q1.csv', 'Reports']]);
    expect(world.server.requests.map((request) => relative(request.url))).toEqual([
      '/projects/p1/documents',
      '/projects/p1/documents?folder=Reports&direct=true&q=q1&extension=csv&cursor=0&limit=20',
      '/projects/p1/documents',
    ]);
    const seen: Headers[] = [];
    world.server.route('GET', '/projects/:projectId/documents', ({ request }) => {
      seen.push(request.headers);
      return json({ items: [] });
    });
    await fetchProjectDocuments('p1');
    expect(seen[0]?.has(CORRELATION_HEADER)).toBe(false);
  });

  it('upload a multipart file to the encoded path, and a replacement with its id and version', async () => {
    signIn(world);
    const stored = await uploadProjectDocument('p1', file('q1 & q2.csv'), 'Reports/q1 & q2.csv');
    expect(stored).toMatchObject({ path: 'Reports/q1 & q2.csv', bytes: 8 });
    const replaced = await uploadProjectDocument('p1', file('new.csv', 'x'), 'Reports/q1 & q2.csv', undefined, { id: stored.id, updatedAt: stored.updatedAt });
    expect(replaced).toMatchObject({ id: stored.id, bytes: 1 });
    const urls = world.server.requests.map((request) => relative(request.url));
    expect(urls[0]).toBe('/projects/p1/documents?path=Reports%2Fq1+%26+q2.csv');
    expect(urls[1]).toBe(`/projects/p1/documents?path=Reports%2Fq1+%26+q2.csv&replaceDocumentId=${stored.id}&expectedUpdatedAt=${encodeURIComponent(stored.updatedAt)}`);
    expect(world.server.documents.uploadRequests.map((request) => [request.bytes, request.replaceDocumentId])).toEqual([
      [8, null],
      [1, stored.id],
    ]);
  });

  it.each([
    ['a path clash', () => uploadProjectDocument('p1', file('a.csv'), 'a.csv'), 409, 'path_exists', 'A document already exists at this path.'],
    ['a stale replacement', () => uploadProjectDocument('p1', file('a.csv'), 'a.csv', undefined, { id: 'd', updatedAt: 'old' }), 409, 'path_exists', 'This document changed since you chose it. Choose it again and retry.'],
    ['a file over the limit', () => uploadProjectDocument('p1', file('a.csv'), 'a.csv'), 413, 'too_large', 'This file is too large to upload.'],
    ['a bad path', () => moveProjectDocument('p1', 'd', ''), 400, 'invalid', 'This file or path is not valid.'],
    ['a refused move', () => moveProjectDocument('p1', 'd', 'b.csv'), 403, 'forbidden', 'You do not have permission to change this document.'],
    ['a refused delete', () => deleteProjectDocument('p1', 'd'), 403, 'forbidden', 'Only the uploader or a project admin can delete this document.'],
    ['a missing document', () => deleteProjectDocument('p1', 'd'), 404, 'not_found', 'This document could not be found.'],
    ['a server failure', () => fetchProjectDocuments('p1'), 502, 'unknown', 'Something went wrong with this document.'],
    ['a folder clash', () => createDocumentFolder('p1', 'A'), 409, 'path_exists', 'A folder with this name already exists'],
    ['a refused folder delete', () => deleteDocumentFolder('p1', 'A'), 403, 'forbidden', 'Only the uploader or a project admin can delete these documents'],
    ['a missing folder', () => fetchDocumentFolders('p1'), 404, 'not_found', 'This folder could not be found.'],
    ['a bad folder name', () => createDocumentFolder('p1', 'A'), 400, 'invalid', 'This folder name is not valid.'],
    ['a folder over a size', () => createDocumentFolder('p1', 'A'), 413, 'unknown', 'Something went wrong with this folder.'],
  ])('map %s to its reason and text by status alone', async (_case, call, status, reason, message) => {
    signIn(world);
    world.server.route('ALL', '/projects/:projectId/documents', () => json({ message: 'ignored body' }, { status }));
    world.server.route('ALL', '/projects/:projectId/documents/:documentId', () => json({ message: 'ignored body' }, { status }));
    world.server.route('ALL', '/projects/:projectId/documents/folders', () => json({ message: 'ignored body' }, { status }));
    const failure: unknown = await call().catch((error: unknown) => error);
    expect(failure).toBeInstanceOf(ProjectDocumentError);
    expect(failure).toMatchObject({ name: 'ProjectDocumentError', status, reason, message });
  });

  it('leave a network failure unwrapped', async () => {
    signIn(world);
    world.server.refuseNext('GET', '/projects/:projectId/documents', () => Response.error());
    const failure: unknown = await fetchProjectDocuments('p1').catch((error: unknown) => error);
    expect(failure).toBeInstanceOf(TypeError);
  });

  it('announce folder changes, delete a folder by its encoded path, and leave document changes to the caller', async () => {
    signIn(world);
    const announced = vi.fn();
    window.addEventListener(PROJECT_DOCUMENTS_CHANGED_EVENT, (event) => {
      announced(event.detail);
    });
    await createDocumentFolder('p1', 'Q1 & Q2/Mär');
    expect(await fetchDocumentFolders('p1')).toEqual([expect.objectContaining({ path: 'Q1 & Q2/Mär', name: 'Mär', parent: 'Q1 & Q2', documentCount: 0 })]);
    await deleteDocumentFolder('p1', 'Q1 & Q2/Mär');
    expect(relative(world.server.requests.at(-1)?.url ?? '')).toBe('/projects/p1/documents/folders?path=Q1+%26+Q2%2FM%C3%A4r');
    expect(world.server.documents.folders).toEqual([]);
    const document = await uploadProjectDocument('p1', file('a.csv'), 'a.csv');
    await moveProjectDocument('p1', document.id, 'b.csv');
    expect(announced.mock.calls).toEqual([[{ projectId: 'p1' }], [{ projectId: 'p1' }]]);
  });

  it.each([
    { name: 'a create answered 201 without a body', call: () => createDocumentFolder('p1', 'Q1'), answer: () => new Response(null, { status: 201 }) },
    { name: 'a create answered 204', call: () => createDocumentFolder('p1', 'Q1'), answer: () => new Response(null, { status: 204 }) },
    { name: 'a move answered 204', call: () => moveDocumentFolder('p1', 'Q1', 'Q2'), answer: () => new Response(null, { status: 204 }) },
    { name: 'a move answered with a text body', call: () => moveDocumentFolder('p1', 'Q1', 'Q2'), answer: () => new Response('moved', { status: 200 }) },
  ])('take $name as done, without reading it, and announce the change', async ({ call, answer }) => {
    signIn(world);
    world.server.route('ALL', '/projects/:projectId/documents/folders', answer);
    const announced = vi.fn();
    const listener = (event: WindowEventMap[typeof PROJECT_DOCUMENTS_CHANGED_EVENT]) => {
      announced(event.detail);
    };
    window.addEventListener(PROJECT_DOCUMENTS_CHANGED_EVENT, listener);
    try {
      await expect(call()).resolves.toBeUndefined();
    } finally {
      window.removeEventListener(PROJECT_DOCUMENTS_CHANGED_EVENT, listener);
    }
    expect(announced.mock.calls).toEqual([[{ projectId: 'p1' }]]);
  });

  it('build the content URL with and without download', () => {
    expect(relative(documentContentUrl('p1', 'd1'))).toBe('/projects/p1/documents/d1/content');
    expect(relative(documentContentUrl('p1', 'd1', { download: true }))).toBe('/projects/p1/documents/d1/content?download=1');
  });

  it('read every document as a mention, page after page', async () => {
    signIn(world);
    for (let index = 0; index < 230; index += 1) world.server.documents.add({ projectId: 'p1', path: `f/${String(index).padStart(3, '0')}.csv` });
    const mentions = await fetchAllDocumentMentions('p1');
    expect(mentions).toHaveLength(230);
    expect(mentions[229]).toEqual({ type: 'document', id: expect.any(String) as string, label: 'f/229.csv' });
    expect(world.server.requests.map((request) => relative(request.url))).toEqual([
      '/projects/p1/documents?limit=100',
      '/projects/p1/documents?cursor=100&limit=100',
      '/projects/p1/documents?cursor=200&limit=100',
    ]);
  });
});
