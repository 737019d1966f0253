import { afterEach, describe, expect, it, vi } from 'vitest';
import {
  annotationTargetLabel,
  closeAnnotationComment,
  discardCurrentDraft,
  editAnnotationDraft,
  exitAnnotateMode,
  queueAnnotationDraft,
  removeAnnotationDrafts,
  setIncludeScreenshot,
  sortedAnnotationDrafts,
  updateAnnotationDraft,
} from './annotationOperations';
import { createAnnotationSession, type AnnotationSession, type AnnotationSessionState } from './annotationSession';
import { ANNOTATION_TEXTS, AnnotationCaptureError, captureErrorMessage, sendErrorMessage } from './annotationTexts';
import { testDraft, testSession } from './annotationTestDrafts';

const ids = (state: AnnotationSessionState) => ({ draft: state.draft?.annotation.id ?? null, drafts: state.drafts.map((draft) => draft.annotation.id) });

afterEach(() => {
  localStorage.clear();
});

describe('annotation session operations', () => {
  const highlight = { x: 0, y: 0, width: 1, height: 1 };
  const cases: {
    name: string;
    from: Partial<AnnotationSessionState>;
    act: (session: AnnotationSession) => void;
    expected: Partial<AnnotationSessionState> & { ids?: ReturnType<typeof ids> };
  }[] = [
    {
      name: 'queueing a commented draft moves it to the queue and goes back to choosing',
      from: { active: true, draft: testDraft('a1', 'why?'), highlight, error: 'x' },
      act: queueAnnotationDraft,
      expected: { ids: { draft: null, drafts: ['a1'] }, selecting: true, highlight: null, error: null },
    },
    {
      name: 'a draft without a comment is not queued',
      from: { active: true, draft: testDraft('a1', '   ') },
      act: queueAnnotationDraft,
      expected: { ids: { draft: 'a1', drafts: [] }, selecting: false },
    },
    {
      name: 'nothing is queued when four drafts are held',
      from: { active: true, drafts: [testDraft('a1', 'x'), testDraft('a2', 'x'), testDraft('a3', 'x')], draft: testDraft('a4', 'x') },
      act: queueAnnotationDraft,
      expected: { ids: { draft: 'a4', drafts: ['a1', 'a2', 'a3'] } },
    },
    {
      name: 'the fourth draft is queued from three',
      from: { active: true, drafts: [testDraft('a1', 'x'), testDraft('a2', 'x')], draft: testDraft('a3', 'x') },
      act: queueAnnotationDraft,
      expected: { ids: { draft: null, drafts: ['a1', 'a2', 'a3'] } },
    },
    {
      name: 'nothing is queued while submitting',
      from: { active: true, submitting: true, draft: testDraft('a1', 'x') },
      act: queueAnnotationDraft,
      expected: { ids: { draft: 'a1', drafts: [] } },
    },
    {
      name: 'editing a queued draft makes it current and queues the former current one',
      from: { selecting: true, highlight, error: 'x', drafts: [testDraft('a1', 'one'), testDraft('a2', 'two')], draft: testDraft('a3', 'three') },
      act: (session) => editAnnotationDraft(session, 'a1'),
      expected: { ids: { draft: 'a1', drafts: ['a2', 'a3'] }, active: true, selecting: false, highlight: null, error: null },
    },
    {
      name: 'editing does nothing while submitting',
      from: { submitting: true, drafts: [testDraft('a1', 'one')], draft: testDraft('a3', 'three') },
      act: (session) => editAnnotationDraft(session, 'a1'),
      expected: { ids: { draft: 'a3', drafts: ['a1'] }, active: false },
    },
    {
      name: 'removing the current draft without reset keeps the prompt and attempt',
      from: { active: true, prompt: 'hi', attempt: { key: 'k', fingerprint: 'f' }, submitting: true, drafts: [testDraft('a1', 'x')], draft: testDraft('a2', 'y') },
      act: (session) => removeAnnotationDrafts(session, ['a2']),
      expected: { ids: { draft: null, drafts: ['a1'] }, selecting: true, prompt: 'hi', attempt: { key: 'k', fingerprint: 'f' }, submitting: true },
    },
    {
      name: 'removing with reset clears the prompt, attempt and submitting',
      from: { active: true, prompt: 'hi', attempt: { key: 'k', fingerprint: 'f' }, submitting: true, drafts: [testDraft('a1', 'x')], draft: testDraft('a2', 'y') },
      act: (session) => removeAnnotationDrafts(session, ['a1', 'a2'], true),
      expected: { ids: { draft: null, drafts: [] }, selecting: true, prompt: '', attempt: null, submitting: false },
    },
    {
      name: 'removing a queued draft keeps the current one and does not start choosing',
      from: { active: true, drafts: [testDraft('a1', 'x')], draft: testDraft('a2', 'y') },
      act: (session) => removeAnnotationDrafts(session, ['a1']),
      expected: { ids: { draft: 'a2', drafts: [] }, selecting: false },
    },
    {
      name: 'leaving ask mode keeps a commented draft and its error',
      from: { active: true, selecting: true, isRecapturing: true, highlight, error: 'e', draft: testDraft('a1', 'why?') },
      act: exitAnnotateMode,
      expected: { ids: { draft: 'a1', drafts: [] }, active: false, selecting: false, isRecapturing: false, highlight: null, error: 'e' },
    },
    {
      name: 'leaving ask mode keeps a draft with a retry text',
      from: { active: true, draft: testDraft('a1', '', { retryContent: 'send this' }) },
      act: exitAnnotateMode,
      expected: { ids: { draft: 'a1', drafts: [] } },
    },
    {
      name: 'leaving ask mode keeps a draft with retry files',
      from: { active: true, draft: testDraft('a1', '', { retryFiles: [new File(['a'], 'a.txt')] }) },
      act: exitAnnotateMode,
      expected: { ids: { draft: 'a1', drafts: [] } },
    },
    {
      name: 'leaving ask mode keeps an empty draft while submitting',
      from: { active: true, submitting: true, error: 'e', draft: testDraft('a1') },
      act: exitAnnotateMode,
      expected: { ids: { draft: 'a1', drafts: [] }, error: 'e' },
    },
    {
      name: 'leaving ask mode drops an empty draft and its error, keeping the queue',
      from: { active: true, error: 'e', drafts: [testDraft('a1', 'x')], draft: testDraft('a2', ' ') },
      act: exitAnnotateMode,
      expected: { ids: { draft: null, drafts: ['a1'] }, active: false, error: null },
    },
    {
      name: 'closing the comment stays in ask mode and goes back to choosing',
      from: { active: true, isRecapturing: true, highlight, draft: testDraft('a1') },
      act: closeAnnotationComment,
      expected: { ids: { draft: null, drafts: [] }, active: true, selecting: true, isRecapturing: false, highlight: null },
    },
    {
      name: 'closing a commented comment keeps the draft',
      from: { active: true, draft: testDraft('a1', 'x') },
      act: closeAnnotationComment,
      expected: { ids: { draft: 'a1', drafts: [] }, active: true, selecting: true },
    },
    {
      name: 'discarding another id changes nothing',
      from: { active: true, submitting: true, error: 'e', draft: testDraft('a1', 'x') },
      act: (session) => discardCurrentDraft(session, 'a9'),
      expected: { ids: { draft: 'a1', drafts: [] }, submitting: true, error: 'e', selecting: false },
    },
    {
      name: 'discarding the current id clears it and ends submitting',
      from: { active: true, submitting: true, error: 'e', highlight, drafts: [testDraft('a0', 'x')], draft: testDraft('a1', 'x') },
      act: (session) => discardCurrentDraft(session, 'a1'),
      expected: { ids: { draft: null, drafts: ['a0'] }, submitting: false, error: null, selecting: true, highlight: null },
    },
    {
      name: 'discarding without an id clears the current draft',
      from: { draft: testDraft('a1', 'x') },
      act: (session) => discardCurrentDraft(session),
      expected: { ids: { draft: null, drafts: [] }, selecting: false },
    },
  ];

  it.each(cases)('$name', ({ from, act, expected }) => {
    const session = testSession(from);
    act(session);
    const { ids: expectedIds, ...fields } = expected;
    const state = session.getSnapshot();
    if (expectedIds) expect(ids(state)).toEqual(expectedIds);
    expect(state).toMatchObject(fields);
  });

  it('updates the current draft or the queued one with the id, and nothing for an unknown id', () => {
    const session = testSession({ drafts: [testDraft('a1')], draft: testDraft('a2') });
    updateAnnotationDraft(session, 'a1', { uploadId: 'u1' });
    updateAnnotationDraft(session, 'a2', { captureState: 'failed' });
    const before = session.getSnapshot();
    updateAnnotationDraft(session, 'a9', { uploadId: 'u9' });
    expect(session.getSnapshot()).toBe(before);
    expect(before.drafts[0]?.uploadId).toBe('u1');
    expect(before.draft?.captureState).toBe('failed');
  });
});

describe('the screenshot switch', () => {
  it('turning it off makes the draft ready without its image, upload or error', () => {
    const image = new File(['png'], 'anotacion-a1.png', { type: 'image/png' });
    const session = testSession({ includeScreenshot: true, draft: testDraft('a1', 'x', { captureState: 'failed', image, uploadId: 'u1', error: 'broken' }) });
    setIncludeScreenshot(session, false);
    const { includeScreenshot, draft } = session.getSnapshot();
    expect(includeScreenshot).toBe(false);
    expect(localStorage.getItem('surface-annotations:include-screenshot')).toBe('false');
    expect(draft?.captureState).toBe('ready');
    expect(draft && ('image' in draft || 'uploadId' in draft || 'error' in draft)).toBe(false);
    expect(draft?.annotation.capture).toEqual({ status: 'omitted', width: 800, height: 600, bounds: { x: 1, y: 2, width: 30, height: 10 } });
  });

  it('turning it off keeps a draft pending while its version is computed', () => {
    const session = testSession({ includeScreenshot: true, draft: testDraft('a1', 'x', { captureState: 'pending', versionPending: true }) });
    setIncludeScreenshot(session, false);
    expect(session.getSnapshot().draft?.captureState).toBe('pending');
  });

  it('turning it on captures again through the draft, or asks for a new pick without a way to', () => {
    const recapture = vi.fn();
    const withRecapture = testSession({ draft: testDraft('a1', 'x', { recapture }) });
    setIncludeScreenshot(withRecapture, true);
    expect(recapture).toHaveBeenCalledTimes(1);
    expect(withRecapture.getSnapshot()).toMatchObject({ includeScreenshot: true, selecting: false, isRecapturing: false });

    const restored = testSession({ draft: testDraft('a1', 'x') });
    setIncludeScreenshot(restored, true);
    expect(restored.getSnapshot()).toMatchObject({ includeScreenshot: true, selecting: true, isRecapturing: true });
    expect(localStorage.getItem('surface-annotations:include-screenshot')).toBe('true');
  });

  it('does nothing while submitting', () => {
    const session = testSession({ submitting: true, draft: testDraft('a1', 'x', { uploadId: 'u1' }) });
    setIncludeScreenshot(session, false);
    expect(session.getSnapshot()).toMatchObject({ includeScreenshot: false, draft: { uploadId: 'u1' } });
    expect(localStorage.getItem('surface-annotations:include-screenshot')).toBeNull();
  });

  it.each([
    ['true', true],
    ['false', false],
    ['TRUE', false],
    ['1', false],
    ['yes', false],
  ])('a stored %j turns screenshots on: %s', (stored, expected) => {
    localStorage.setItem('surface-annotations:include-screenshot', stored);
    expect(createAnnotationSession(false, () => undefined).getSnapshot().includeScreenshot).toBe(expected);
  });
});

describe('annotation labels and texts', () => {
  it.each([
    [{ kind: 'column' as const, label: 'Total' }, 'Columna Total'],
    [{ kind: 'cell' as const, label: 'Total', rowId: '7' }, 'Celda Total · fila 7'],
    [{ kind: 'cell' as const, label: 'Total' }, 'Celda Total'],
    [{ kind: 'control' as const, label: 'Save', rowId: '7' }, 'Save'],
  ])('%j reads %j', (target, expected) => {
    expect(annotationTargetLabel(target)).toBe(expected);
  });

  it('sorts the queued and current drafts by pick time', () => {
    const late = testDraft('a1');
    late.annotation.capturedAt = '2026-01-02T00:00:00Z';
    expect(sortedAnnotationDrafts({ draft: testDraft('a2'), drafts: [late, testDraft('a3')] }).map((draft) => draft.annotation.id)).toEqual(['a2', 'a3', 'a1']);
  });

  it.each([
    [new AnnotationCaptureError('missing-image'), 'capture', 'Could not include an image of the surface.'],
    [new AnnotationCaptureError('invalid-image'), 'capture', 'Could not capture the image. Try again or send without an image.'],
    [new AnnotationCaptureError('surface-changed'), 'capture', 'The surface changed during capture. Capture again or send the original context without an image.'],
    [new Error('boom'), 'capture', 'Could not capture the image. Try again or send without an image.'],
    [new AnnotationCaptureError('missing-image'), 'send', 'Could not send. Please try again.'],
  ] as const)('%s in the %s phase reads %j', (error, phase, expected) => {
    expect(captureErrorMessage(error, phase)).toBe(expected);
  });

  it.each([
    ['c1', 'c1', null],
    ['c1', 'c2', ANNOTATION_TEXTS.sendFailed],
    [null, 'c1', ANNOTATION_TEXTS.sendFailed],
    [null, null, ANNOTATION_TEXTS.sendFailed],
  ])('a send failed in %j while %j is shown reads %j', (failed, active, expected) => {
    expect(sendErrorMessage(new Error('x'), failed, active)).toBe(expected);
  });
});
