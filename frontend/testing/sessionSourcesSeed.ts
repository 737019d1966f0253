// A chat that gathered sources of every kind: two files (one of them a comment's screenshot, which
// the chat's sources do not list), an artifact, a group of two comments, and, when the chat has a
// project, a project document promoted from the first file.
import type { FakeWorkspaceServer } from './fakeWorkspaceServer';

export interface SessionSourcesSeed {
  chatId: string;
  organizationId: string;
  authorId: string;
  projectId?: string | null;
}

export const SEEDED_SOURCE_FILES = {
  ledger: { id: '5e55a0a1-0000-4000-8000-000000000001', name: 'ledger-march.csv' },
  memo: { id: '5e55a0a1-0000-4000-8000-000000000002', name: 'close-memo.md' },
  screenshot: { id: '5e55a0a1-0000-4000-8000-000000000003', name: 'anotacion-note-1.png' },
} as const;
export const SEEDED_ARTIFACT = { id: '5e55a0a1-0000-4000-8000-0000000000a1', title: 'Close summary', version: 2 } as const;
export const SEEDED_ANNOTATION_MESSAGE = '5e55a0a1-0000-4000-8000-0000000000c1';

const LEDGER = 'date,account,amount\n2026-03-01,Bank,1200.00\n2026-03-02,Fees,-12.50\n';
const MEMO = '# March close\n\n- Six open items remain.\n- Fees to be reviewed.\n';
/** A small picture of a table in the comment's 4:3 proportions, as its screenshot. */
const SCREENSHOT_PNG = Uint8Array.from(
  atob('iVBORw0KGgoAAAANSUhEUgAAABAAAAAMCAIAAADkharWAAAAJklEQVR4nGM4cfY6SYjh4ZPXJCGG/yQChq/ffpCERm2gjQ2kJg0AuWcgb8+0Fl4AAAAASUVORK5CYII='),
  (character) => character.charCodeAt(0),
);

function comment(id: string, chatId: string, text: string, label: string, uploadId?: string) {
  return {
    id,
    comment: text,
    capturedAt: '2026-03-02T09:00:00.000Z',
    surface: { kind: 'resource', chatId, resourceKey: 'source:5e55a0a1-0000-4000-8000-000000000001', title: 'ledger-march.csv', version: 'v1' },
    target: { kind: 'element', componentPath: 'table > tr:nth-child(2)', label, role: 'row', value: '', metadata: { evidence: 'visible-resource-content' } },
    capture: { status: uploadId ? 'captured' : 'omitted', width: 800, height: 600, bounds: { x: 10, y: 40, width: 300, height: 24 }, ...(uploadId ? { uploadId } : {}) },
  };
}

export function seedSessionSources(server: FakeWorkspaceServer, seed: SessionSourcesSeed): void {
  const { chatId, organizationId, authorId, projectId } = seed;
  const { ledger, memo, screenshot } = SEEDED_SOURCE_FILES;
  server.messageQueues.sources.set(chatId, [
    { ...ledger, contentType: 'text/csv', content: LEDGER, viewerKind: 'text', createdAt: '2026-03-01T10:00:00.000Z' },
    { ...memo, contentType: 'text/markdown', content: MEMO, viewerKind: 'markdown', createdAt: '2026-03-01T10:05:00.000Z' },
    { ...screenshot, contentType: 'image/png', content: SCREENSHOT_PNG, bytes: 2048, viewerKind: 'image', createdAt: '2026-03-02T09:00:00.000Z' },
  ]);
  server.artifacts.add({
    id: SEEDED_ARTIFACT.id,
    chatId,
    organizationId,
    authorId,
    title: SEEDED_ARTIFACT.title,
    version: SEEDED_ARTIFACT.version,
    html: '<h1>March close</h1><p>412 of 418 lines match.</p>',
  });
  server.sessionAnnotations.add(chatId, {
    messageId: SEEDED_ANNOTATION_MESSAGE,
    createdAt: '2026-03-02T09:00:00.000Z',
    annotations: {
      version: 1,
      items: [comment('note-1', chatId, 'Check this fee', 'Fees row', screenshot.id), comment('note-2', chatId, '  Why   negative? ', 'Amount cell')],
    },
  });
  if (projectId) server.documents.add({ projectId, path: `Chat files/${ledger.name}`, promotedFrom: { chatId, uploadId: ledger.id } });
}
