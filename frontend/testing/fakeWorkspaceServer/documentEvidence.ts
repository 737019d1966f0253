// The cited fragments of uploaded documents that a reply's citations point at, and a record of
// each request for one (with its credentials), so tests can see what the page sent.
import { apiError, json, type FakeServer, type FakeServerArea } from './fakeServerKit';

export interface FakeEvidence {
  text: string;
  name?: string;
  location?: Record<string, unknown>;
  documentPath?: string;
  viewerKind?: string;
  previewUrl?: string;
  /** Set when the upload is a project document. */
  projectId?: string;
  documentId?: string;
}

export interface FakeEvidenceRequest {
  uploadId: string;
  evidenceId: string;
  authorization: string | null;
  cookie: string | null;
  cache: string | null;
}

export class FakeDocumentEvidence implements FakeServerArea {
  private readonly fragments = new Map<string, FakeEvidence>();
  readonly requests: FakeEvidenceRequest[] = [];

  /** Makes the fragment answerable under the upload and evidence id. */
  add(uploadId: string, evidenceId: string, evidence: FakeEvidence): void {
    this.fragments.set(`${uploadId}/${evidenceId}`, evidence);
  }

  install(server: FakeServer): void {
    server.route('GET', '/document-evidence/:uploadId/:evidenceId', ({ request, params, session }) => {
      const uploadId = params.uploadId ?? '';
      const evidenceId = params.evidenceId ?? '';
      this.requests.push({
        uploadId,
        evidenceId,
        authorization: request.headers.get('Authorization'),
        cookie: request.headers.get('Cookie'),
        cache: request.headers.get('Cache-Control'),
      });
      if (!session) return apiError(401, 'UNAUTHORIZED', 'Sign in first');
      const evidence = this.fragments.get(`${uploadId}/${evidenceId}`);
      return evidence ? json(evidence) : apiError(404, 'EVIDENCE_NOT_FOUND', 'No such fragment');
    });
  }
}
