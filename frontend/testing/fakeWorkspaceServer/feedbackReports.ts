// Feedback reports: the multipart body read as the server reads it, each report kept with its parts
// in the order they came, answered with a short id or with a refusal a test scripts.
import { json, type FakeServer, type FakeServerArea } from './fakeServerKit';

export interface FakeFeedbackPart {
  name: string;
  /** The file name of a file part, null for a text part. */
  fileName: string | null;
  type: string;
  size: number;
}

export interface FakeFeedbackReport {
  shortId: string;
  /** The "payload" part as it came, and read as JSON. */
  payloadText: string;
  payload: unknown;
  parts: FakeFeedbackPart[];
  screenshot: Uint8Array | null;
  authorization: string | null;
  cookie: string | null;
  correlationId: string | null;
}

export class FakeFeedbackReports implements FakeServerArea {
  readonly reports: FakeFeedbackReport[] = [];
  /** The next answer's error body instead of a short id: its status and `message` (a text or a list). */
  private refusal: { status: number; message: string | string[] } | null = null;
  private nextNumber = 1;

  refuseNext(status: number, message: string | string[]): void {
    this.refusal = { status, message };
  }

  install(server: FakeServer): void {
    server.route(
      'POST',
      '/feedback-reports',
      async ({ request, session }) => {
        if (!session) return json({ message: 'Sign in first' }, { status: 401 });
        let form: FormData;
        try {
          form = await request.formData();
        } catch {
          return json({ message: 'Expected a multipart body' }, { status: 400 });
        }
        const parts: FakeFeedbackPart[] = [];
        let payloadText = '';
        let screenshot: Uint8Array | null = null;
        for (const [name, value] of form.entries()) {
          if (typeof value === 'string') {
            parts.push({ name, fileName: null, type: 'text/plain', size: value.length });
            if (name === 'payload') payloadText = value;
          } else {
            parts.push({ name, fileName: value.name, type: value.type, size: value.size });
            if (name === 'screenshot') screenshot = new Uint8Array(await value.arrayBuffer());
          }
        }
        let payload: unknown;
        try {
          payload = JSON.parse(payloadText);
        } catch {
          return json({ message: 'The payload is not JSON' }, { status: 400 });
        }
        const refusal = this.refusal;
        this.refusal = null;
        if (refusal) return json({ message: refusal.message }, { status: refusal.status });
        const shortId = `FB-${String(this.nextNumber++).padStart(4, '0')}`;
        this.reports.push({
          shortId,
          payloadText,
          payload,
          parts,
          screenshot,
          authorization: request.headers.get('Authorization'),
          cookie: request.headers.get('Cookie'),
          correlationId: request.headers.get('x-correlation-id'),
        });
        return json({ shortId }, { status: 201 });
      },
      { rawBody: true },
    );
  }
}
