import { describe, expect, it } from 'vitest';
import { setUpPageWorld, signIn } from '../../testing/pageWorld';
import { SEEDED_ANNOTATION_MESSAGE, SEEDED_ARTIFACT, SEEDED_SOURCE_FILES, seedSessionSources } from '../../testing/sessionSourcesSeed';
import type { Annotation, AnnotationGroup } from '../annotations/annotationRecords';
import { annotationSourceName, loadSessionSources, SESSION_ANNOTATIONS_FAILED_TEXT, SESSION_SOURCES_FAILED_TEXT } from './sessionSources';

const world = setUpPageWorld();

function seedChat() {
  const { user, organizations } = signIn(world, { organizations: [{ name: 'Northwind' }], active: 0 });
  seedSessionSources(world.server, { chatId: 'chat-1', organizationId: organizations[0]?.id ?? '', authorId: user.id });
}

describe('loadSessionSources', () => {
  it('lists the comment groups, then the artifacts, then the files without the comments’ screenshots', async () => {
    seedChat();
    const sources = await loadSessionSources('chat-1');
    expect(sources.map((source) => source.id)).toEqual([
      `annotation:${SEEDED_ANNOTATION_MESSAGE}`,
      `artifact:${SEEDED_ARTIFACT.id}`,
      SEEDED_SOURCE_FILES.ledger.id,
      SEEDED_SOURCE_FILES.memo.id,
    ]);
    expect(sources[0]).toMatchObject({ name: 'Anotaciones (2) · Check this fee / Why negative?', bytes: 0, contentType: 'application/json', viewerKind: 'annotation' });
    expect(sources[0]?.annotations?.items.map((item) => item.capture.uploadId)).toEqual([SEEDED_SOURCE_FILES.screenshot.id, undefined]);
    expect(sources[1]).toMatchObject({ name: SEEDED_ARTIFACT.title, bytes: 0, contentType: 'text/html', viewerKind: 'html', artifactVersion: SEEDED_ARTIFACT.version });
    expect(sources[2]).toMatchObject({ name: SEEDED_SOURCE_FILES.ledger.name, contentType: 'text/csv', viewerKind: 'text', createdAt: '2026-03-01T10:00:00.000Z' });
    expect(sources[2]?.bytes).toBeGreaterThan(0);
  });

  it('reads the files of every page in order, the three lists at once', async () => {
    seedChat();
    world.server.messageQueues.sourcesPageSize = 1;
    const sources = await loadSessionSources('chat-1');
    expect(sources.slice(2).map((source) => source.id)).toEqual([SEEDED_SOURCE_FILES.ledger.id, SEEDED_SOURCE_FILES.memo.id]);
    expect(world.server.requestsTo('/chats/chat-1/sources')).toHaveLength(3);
    expect(world.server.requestsTo('/chats/chat-1/annotations')).toHaveLength(1);
    expect(world.server.requestsTo('/chats/chat-1/artifacts')).toHaveLength(1);
  });

  it('fails the whole load when one list fails, or when the files’ cursor comes back', async () => {
    seedChat();
    world.server.sessionAnnotations.failingChats.add('chat-1');
    await expect(loadSessionSources('chat-1')).rejects.toThrow(SESSION_ANNOTATIONS_FAILED_TEXT);
    world.server.sessionAnnotations.failingChats.clear();
    world.server.messageQueues.sourcesPageSize = 1;
    world.server.messageQueues.repeatSourcesCursor = true;
    await expect(loadSessionSources('chat-1')).rejects.toThrow(SESSION_SOURCES_FAILED_TEXT);
  });
});

function note(comment: string, label = '', title = ''): Annotation {
  return {
    id: comment,
    comment,
    capturedAt: '',
    surface: { kind: 'app', appId: 'a', title, version: '1', bundleHash: '', renderContext: 'production' },
    target: { kind: 'element', componentPath: '', label, role: '', value: '', metadata: {} },
    capture: { status: 'omitted', width: 0, height: 0, bounds: { x: 0, y: 0, width: 0, height: 0 } },
  };
}

describe('the name of a comment group', () => {
  const group = (...items: Annotation[]): AnnotationGroup => ({ version: 1, items });
  it.each([
    ['several comments, collapsed and joined', group(note(' First\n  line '), note('second')), 'Anotaciones (2) · First line / second'],
    ['one comment', group(note('  Check\tthe fee ')), 'Comentario · Check the fee'],
    ['one blank comment: its target', group(note('  ', ' Fees row ')), 'Comentario · Fees row'],
    ['no comment, no target: its surface', group(note('', '', 'Ledger')), 'Comentario · Ledger'],
    ['nothing at all', group(note('', ' ', ' ')), 'Comentario · App'],
  ])('%s', (_case, value, name) => {
    expect(annotationSourceName(value)).toBe(name);
  });
});
