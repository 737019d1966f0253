// Drafts and sessions for the annotation tests.
import type { Annotation } from './annotationRecords';
import { createAnnotationSession, type AnnotationDraft, type AnnotationSession, type AnnotationSessionState } from './annotationSession';

export function testAnnotation(id: string, comment = '', capturedAt = `2026-01-01T00:00:0${id.slice(-1)}Z`): Annotation {
  return {
    id,
    comment,
    capturedAt,
    surface: { kind: 'resource', chatId: 'c1', resourceKey: 'doc:1', title: 'Sales', version: 'v1' },
    target: { kind: 'cell', componentPath: 'table/0/1', label: 'Total', role: 'cell', value: '42', rowId: '7', metadata: {} },
    capture: { status: 'captured', width: 800, height: 600, bounds: { x: 1, y: 2, width: 30, height: 10 }, uploadId: 'up-1' },
  };
}

export function testDraft(id: string, comment = '', changes: Partial<AnnotationDraft> = {}): AnnotationDraft {
  return { annotation: testAnnotation(id, comment), captureState: 'ready', ...changes };
}

export function testSession(state: Partial<AnnotationSessionState> = {}, claim: (chatId: string) => void = () => undefined): AnnotationSession {
  const session = createAnnotationSession(false, claim);
  session.update(state);
  return session;
}
