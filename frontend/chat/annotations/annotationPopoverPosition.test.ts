import { describe, expect, it } from 'vitest';
import type { AnnotationSessionState } from './annotationSession';
import { annotationPopoverPosition, canSendAnnotations } from './annotationPopoverPosition';
import { testDraft, testSession } from './annotationTestDrafts';

const popover = { width: 320, height: 320 };
const window = { width: 1440, height: 900 };

describe('annotationPopoverPosition', () => {
  it.each([
    ['below the element when it fits', { x: 100, y: 100, width: 50, height: 20 }, popover, window, { left: 100, top: 128 }],
    ['above the element near the bottom', { x: 100, y: 800, width: 50, height: 20 }, popover, window, { left: 100, top: 472 }],
    ['as low as it goes when neither fits', { x: 100, y: 200, width: 50, height: 300 }, popover, { width: 1440, height: 600 }, { left: 100, top: 272 }],
    ['inside the right edge', { x: 1300, y: 100, width: 50, height: 20 }, popover, window, { left: 1112, top: 128 }],
    ['inside the left edge', { x: -40, y: 100, width: 50, height: 20 }, popover, window, { left: 8, top: 128 }],
    ['top right without an element', null, popover, window, { left: 1112, top: 8 }],
    ['at the margin in a window smaller than itself', { x: 100, y: 100, width: 50, height: 20 }, popover, { width: 200, height: 150 }, { left: 8, top: 8 }],
  ])('%s', (_name, anchor, size, view, expected) => {
    expect(annotationPopoverPosition(anchor, size, view)).toMatchObject(expected);
  });

  it.each([
    [window, { maxWidth: 1424, maxHeight: 884 }],
    [{ width: 10, height: 12 }, { maxWidth: 0, maxHeight: 0 }],
  ])('in a %j window it is at most %j', (view, expected) => {
    expect(annotationPopoverPosition(null, popover, view)).toMatchObject(expected);
  });
});

describe('canSendAnnotations', () => {
  const sender = () => Promise.resolve();
  const ready: Partial<AnnotationSessionState> = { draft: testDraft('a2', 'why?'), drafts: [testDraft('a1', 'this')], sender };
  it.each<[string, Partial<AnnotationSessionState>, boolean]>([
    ['every draft ready with a comment', ready, true],
    ['no current draft', { ...ready, draft: null }, false],
    ['an empty current comment', { ...ready, draft: testDraft('a2', '  ') }, false],
    ['a queued draft still capturing', { ...ready, drafts: [testDraft('a1', 'this', { captureState: 'pending' })] }, false],
    ['a queued draft without a comment', { ...ready, drafts: [testDraft('a1', '')] }, false],
    ['a failed current capture', { ...ready, draft: testDraft('a2', 'why?', { captureState: 'failed' }) }, false],
    ['the agent working', { ...ready, busy: true }, false],
    ['a send running', { ...ready, submitting: true }, false],
    ['drafts being restored', { ...ready, isRestoring: true }, false],
    ['no composer listening', { ...ready, sender: null }, false],
  ])('with %s', (_name, state, expected) => {
    expect(canSendAnnotations(testSession(state).getSnapshot())).toBe(expected);
  });
});
