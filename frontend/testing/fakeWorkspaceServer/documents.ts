// The fake server's project documents and folders: each project's library in memory, the list with
// its filters and cursors, multipart uploads (new or replacing, with the stale-version check),
// rename and move, delete, promotion of a chat file, and the declared folders. Refusals answer the
// statuses the client maps: 409 on a path clash or a stale "expectedUpdatedAt", 413 over the size
// limit, 400 on a bad path, 403 for a project the test forbids.
import { apiError, json, readBody, type FakeServer, type FakeServerArea, type RouteContext } from './fakeServerKit';

export interface FakeDocument {
  id: string;
  projectId: string;
  path: string;
  bytes: number;
  contentType: string;
  createdAt: string;
  updatedAt: string;
  viewerKind: string;
  searchStatus: string;
  content: Uint8Array<ArrayBuffer>;
  /** The chat file it was promoted from. */
  promotedFrom?: { chatId: string; uploadId: string };
}

export interface FakeDocumentFolder {
  projectId: string;
  path: string;
  createdAt: string;
}

/** What the server saw of one upload. */
export interface FakeDocumentUploadRequest {
  projectId: string;
  path: string;
  fileName: string;
  bytes: number;
  replaceDocumentId: string | null;
  authorization: string | null;
  cookie: string | null;
  status: number;
}

const VIEWER_KINDS: Record<string, string> = {
  '.png': 'image',
  '.jpg': 'image',
  '.jpeg': 'image',
  '.gif': 'image',
  '.webp': 'image',
  '.pdf': 'pdf',
  '.md': 'markdown',
  '.markdown': 'markdown',
  '.txt': 'text',
  '.csv': 'text',
  '.json': 'text',
};

function extensionOf(path: string): string {
  const name = path.slice(path.lastIndexOf('/') + 1);
  const dot = name.lastIndexOf('.');
  return dot < 0 ? '' : name.slice(dot).toLowerCase();
}

function parentOf(path: string): string {
  const slash = path.lastIndexOf('/');
  return slash < 0 ? '' : path.slice(0, slash);
}

function nameOf(path: string): string {
  return path.slice(path.lastIndexOf('/') + 1);
}

/** A path the server accepts: non-empty segments, no "." or "..", at most 512 characters. */
function isValidPath(path: string): boolean {
  if (path === '' || path.length > 512) return false;
  return path.split('/').every((segment) => segment !== '' && segment !== '.' && segment !== '..' && segment.trim() === segment);
}

export class FakeDocuments implements FakeServerArea {
  readonly documents = new Map<string, FakeDocument>();
  readonly folders: FakeDocumentFolder[] = [];
  readonly uploadRequests: FakeDocumentUploadRequest[] = [];
  /** Projects in which every change is refused with 403. */
  readonly forbiddenProjects = new Set<string>();
  /** The size above which an upload is refused with 413. */
  maxDocumentBytes = 512 * 1024 * 1024;
  /** The search status of newly stored documents ("processing" keeps them unindexed for a while). */
  newSearchStatus = 'ready';
  /** How long each upload takes before it is answered, so that tests see uploads run side by side. */
  uploadDelayMs = 0;
  /** Uploads being answered now, and the most that ran at once. */
  uploadsInFlight = 0;
  maxUploadsInFlight = 0;
  private nextNumber = 1;
  private clock = Date.parse('2025-02-03T08:00:00.000Z');

  private now(): string {
    this.clock += 1000;
    return new Date(this.clock).toISOString();
  }

  /** Stores a document; the fields not given take defaults. */
  add(fields: Pick<FakeDocument, 'projectId' | 'path'> & Partial<FakeDocument>): FakeDocument {
    const time = this.now();
    const document: FakeDocument = {
      id: `00000000-0000-4000-8000-${String(this.nextNumber++).padStart(12, '0')}`,
      bytes: fields.content?.length ?? 0,
      contentType: '',
      createdAt: time,
      updatedAt: time,
      viewerKind: VIEWER_KINDS[extensionOf(fields.path)] ?? 'download',
      searchStatus: this.newSearchStatus,
      content: new Uint8Array(),
      ...fields,
    };
    this.documents.set(document.id, document);
    return document;
  }

  addFolder(projectId: string, path: string): FakeDocumentFolder {
    const folder = { projectId, path, createdAt: this.now() };
    this.folders.push(folder);
    return folder;
  }

  /** The project's documents in path order. */
  documentsOf(projectId: string): FakeDocument[] {
    return [...this.documents.values()].filter((document) => document.projectId === projectId).sort((first, second) => first.path.localeCompare(second.path));
  }

  foldersOf(projectId: string): FakeDocumentFolder[] {
    return this.folders.filter((folder) => folder.projectId === projectId);
  }

  /** Marks a document's indexing state. */
  setSearchStatus(documentId: string, status: string): void {
    const document = this.documents.get(documentId);
    if (document) document.searchStatus = status;
  }

  record(document: FakeDocument): Record<string, unknown> {
    return {
      id: document.id,
      path: document.path,
      name: nameOf(document.path),
      folder: parentOf(document.path),
      bytes: document.bytes,
      contentType: document.contentType,
      createdAt: document.createdAt,
      updatedAt: document.updatedAt,
      viewerKind: document.viewerKind,
      searchStatus: document.searchStatus,
      ...(document.promotedFrom ? { promotedFrom: document.promotedFrom } : {}),
    };
  }

  private folderRecord(folder: FakeDocumentFolder): Record<string, unknown> {
    const lower = folder.path.toLowerCase();
    return {
      path: folder.path,
      name: nameOf(folder.path),
      parent: parentOf(folder.path),
      documentCount: this.documentsOf(folder.projectId).filter((document) => parentOf(document.path).toLowerCase() === lower).length,
      createdAt: folder.createdAt,
    };
  }

  private clashes(projectId: string, path: string, except?: string): boolean {
    const lower = path.toLowerCase();
    return this.documentsOf(projectId).some((document) => document.id !== except && document.path.toLowerCase() === lower);
  }

  install(server: FakeServer): void {
    type Context = RouteContext;
    /** The project of a signed-in request, or the answer that refuses it. */
    const projectOf = (context: Context, changes: boolean): string | Response => {
      if (!context.session) return apiError(401, 'UNAUTHORIZED', 'Sign in first');
      const projectId = context.params.projectId ?? '';
      if (changes && this.forbiddenProjects.has(projectId)) return apiError(403, 'FORBIDDEN', 'Not allowed');
      return projectId;
    };
    const documentOf = (context: Context, projectId: string): FakeDocument | Response => {
      const document = this.documents.get(context.params.documentId ?? '');
      return document && document.projectId === projectId ? document : apiError(404, 'NOT_FOUND', 'No such document');
    };

    server.route('GET', '/projects/:projectId/documents', (context) => {
      const projectId = projectOf(context, false);
      if (projectId instanceof Response) return projectId;
      const query = context.url.searchParams;
      const folder = (query.get('folder') ?? '').toLowerCase();
      const direct = query.get('direct') === 'true';
      const q = (query.get('q') ?? '').toLowerCase();
      const extension = (query.get('extension') ?? '').toLowerCase().replace(/^\./, '');
      const limit = Math.max(1, Math.min(Number(query.get('limit') ?? '50') || 50, 100));
      const offset = Number(query.get('cursor') ?? '0') || 0;
      const matching = this.documentsOf(projectId).filter((document) => {
        const parent = parentOf(document.path).toLowerCase();
        if (direct && parent !== folder) return false;
        if (!direct && folder !== '' && parent !== folder && !parent.startsWith(`${folder}/`)) return false;
        if (q !== '' && !document.path.toLowerCase().includes(q)) return false;
        return extension === '' || extensionOf(document.path) === `.${extension}`;
      });
      const page = matching.slice(offset, offset + limit);
      const next = offset + limit < matching.length ? String(offset + limit) : null;
      return json({ items: page.map((document) => this.record(document)), nextCursor: next });
    });

    server.route('GET', '/projects/:projectId/documents/:documentId', (context) => {
      const projectId = projectOf(context, false);
      if (projectId instanceof Response) return projectId;
      const document = documentOf(context, projectId);
      return document instanceof Response ? document : json(this.record(document));
    });

    server.route('GET', '/projects/:projectId/documents/:documentId/content', (context) => {
      const projectId = projectOf(context, false);
      if (projectId instanceof Response) return projectId;
      const document = documentOf(context, projectId);
      if (document instanceof Response) return document;
      // The stored type is the answer's type, and the browser may not guess another from the bytes.
      const headers: Record<string, string> = { 'Content-Type': document.contentType || 'application/octet-stream', 'X-Content-Type-Options': 'nosniff' };
      if (context.url.searchParams.get('download') === '1') headers['Content-Disposition'] = `attachment; filename="${nameOf(document.path)}"`;
      return new Response(document.content, { headers });
    });

    server.route(
      'POST',
      '/projects/:projectId/documents',
      async (context) => {
        const request: FakeDocumentUploadRequest = {
          projectId: context.params.projectId ?? '',
          path: context.url.searchParams.get('path') ?? '',
          fileName: '',
          bytes: 0,
          replaceDocumentId: context.url.searchParams.get('replaceDocumentId'),
          authorization: context.request.headers.get('Authorization'),
          cookie: context.request.headers.get('Cookie'),
          status: 0,
        };
        this.uploadRequests.push(request);
        this.uploadsInFlight += 1;
        this.maxUploadsInFlight = Math.max(this.maxUploadsInFlight, this.uploadsInFlight);
        try {
          if (this.uploadDelayMs > 0) await new Promise((resolve) => setTimeout(resolve, this.uploadDelayMs));
          const answer = await this.upload(context, request);
          request.status = answer.status;
          return answer;
        } finally {
          this.uploadsInFlight -= 1;
        }
      },
      { rawBody: true },
    );

    server.route('PATCH', '/projects/:projectId/documents/:documentId', (context) => {
      const projectId = projectOf(context, true);
      if (projectId instanceof Response) return projectId;
      const document = documentOf(context, projectId);
      if (document instanceof Response) return document;
      const path = readBody(context.body)?.path;
      if (typeof path !== 'string' || !isValidPath(path)) return apiError(400, 'INVALID_PATH', 'Invalid path');
      if (this.clashes(projectId, path, document.id)) return apiError(409, 'PATH_EXISTS', 'A document already exists');
      document.path = path;
      document.updatedAt = this.now();
      return json(this.record(document));
    });

    server.route('DELETE', '/projects/:projectId/documents/:documentId', (context) => {
      const projectId = projectOf(context, true);
      if (projectId instanceof Response) return projectId;
      const document = documentOf(context, projectId);
      if (document instanceof Response) return document;
      this.documents.delete(document.id);
      return new Response(null, { status: 204 });
    });

    server.route('POST', '/projects/:projectId/documents/promote', (context) => {
      const projectId = projectOf(context, true);
      if (projectId instanceof Response) return projectId;
      const body = readBody(context.body) ?? {};
      const { chatId, uploadId, path } = body;
      if (typeof chatId !== 'string' || typeof uploadId !== 'string' || typeof path !== 'string' || !isValidPath(path)) {
        return apiError(400, 'INVALID_PROMOTION', 'Invalid promotion');
      }
      if (this.clashes(projectId, path)) return apiError(409, 'PATH_EXISTS', 'A document already exists');
      const document = this.add({ projectId, path, promotedFrom: { chatId, uploadId } });
      return json(this.record(document), { status: 201 });
    });

    // Installed after the document routes, so "folders" is not taken for a document id.
    server.route('GET', '/projects/:projectId/documents/folders', (context) => {
      const projectId = projectOf(context, false);
      if (projectId instanceof Response) return projectId;
      return json({ items: this.foldersOf(projectId).map((folder) => this.folderRecord(folder)) });
    });

    server.route('POST', '/projects/:projectId/documents/folders', (context) => {
      const projectId = projectOf(context, true);
      if (projectId instanceof Response) return projectId;
      const path = readBody(context.body)?.path;
      if (typeof path !== 'string' || !isValidPath(path)) return apiError(400, 'INVALID_FOLDER', 'Invalid folder');
      const lower = path.toLowerCase();
      if (this.foldersOf(projectId).some((folder) => folder.path.toLowerCase() === lower)) return apiError(409, 'FOLDER_EXISTS', 'Folder exists');
      return json(this.folderRecord(this.addFolder(projectId, path)), { status: 201 });
    });

    server.route('PATCH', '/projects/:projectId/documents/folders', (context) => {
      const projectId = projectOf(context, true);
      if (projectId instanceof Response) return projectId;
      const body = readBody(context.body) ?? {};
      const { path, newPath } = body;
      if (typeof path !== 'string' || typeof newPath !== 'string' || !isValidPath(newPath)) return apiError(400, 'INVALID_FOLDER', 'Invalid folder');
      const lower = path.toLowerCase();
      const inside = (candidate: string) => candidate.toLowerCase() === lower || candidate.toLowerCase().startsWith(`${lower}/`);
      const moved = (candidate: string) => newPath + candidate.slice(path.length);
      for (const folder of this.foldersOf(projectId)) if (inside(folder.path)) folder.path = moved(folder.path);
      for (const document of this.documentsOf(projectId)) if (inside(parentOf(document.path))) document.path = moved(document.path);
      return json({ path: newPath });
    });

    server.route('DELETE', '/projects/:projectId/documents/folders', (context) => {
      const projectId = projectOf(context, true);
      if (projectId instanceof Response) return projectId;
      const path = (context.url.searchParams.get('path') ?? '').toLowerCase();
      if (path === '') return apiError(400, 'INVALID_FOLDER', 'Invalid folder');
      const inside = (candidate: string) => candidate.toLowerCase() === path || candidate.toLowerCase().startsWith(`${path}/`);
      for (let index = this.folders.length - 1; index >= 0; index -= 1) {
        const folder = this.folders[index];
        if (folder?.projectId === projectId && inside(folder.path)) this.folders.splice(index, 1);
      }
      for (const document of this.documentsOf(projectId)) if (inside(parentOf(document.path))) this.documents.delete(document.id);
      return new Response(null, { status: 204 });
    });
  }

  private async upload(context: RouteContext, request: FakeDocumentUploadRequest): Promise<Response> {
    const projectId = context.params.projectId ?? '';
    if (!context.session) return apiError(401, 'UNAUTHORIZED', 'Sign in first');
    if (this.forbiddenProjects.has(projectId)) return apiError(403, 'FORBIDDEN', 'Not allowed');
    let file: FormDataEntryValue | null = null;
    try {
      file = (await context.request.formData()).get('file');
    } catch {
      return apiError(400, 'INVALID_FORM', 'A multipart form with a file is expected');
    }
    // The form's file is the fetch implementation's own, not necessarily the page's Blob class.
    if (file === null || typeof file === 'string') return apiError(400, 'INVALID_FORM', 'A multipart form with a file is expected');
    const fileName = file.name;
    request.fileName = fileName;
    request.bytes = file.size;
    const path = request.path === '' ? fileName : request.path;
    if (!isValidPath(path)) return apiError(400, 'INVALID_PATH', 'Invalid path');
    if (file.size > this.maxDocumentBytes) return apiError(413, 'TOO_LARGE', 'The file is too large');
    const content = new Uint8Array(await file.arrayBuffer());
    const replaceId = request.replaceDocumentId;
    if (replaceId !== null) {
      const existing = this.documents.get(replaceId);
      if (!existing || existing.projectId !== projectId) return apiError(404, 'NOT_FOUND', 'No such document');
      if (existing.updatedAt !== context.url.searchParams.get('expectedUpdatedAt')) return apiError(409, 'STALE_DOCUMENT', 'The document changed');
      if (this.clashes(projectId, path, existing.id)) return apiError(409, 'PATH_EXISTS', 'A document already exists');
      Object.assign(existing, { path, content, bytes: file.size, contentType: file.type, updatedAt: this.now(), searchStatus: this.newSearchStatus });
      return json(this.record(existing));
    }
    if (this.clashes(projectId, path)) return apiError(409, 'PATH_EXISTS', 'A document already exists');
    const document = this.add({ projectId, path, content, bytes: file.size, contentType: file.type });
    return json(this.record(document), { status: 201 });
  }
}
