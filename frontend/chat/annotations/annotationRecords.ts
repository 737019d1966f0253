// The comments a user makes about elements of a surface, as they travel with a turn and are kept
// with the user's message.

export type AnnotationRenderContext = 'production' | 'draft';

export type AnnotationSurface =
  | { kind: 'resource'; chatId: string; resourceKey: string; projectId?: string; title: string; version: string }
  | { kind: 'automation'; projectId: string; automationId: string; title: string; version: string; renderContext: AnnotationRenderContext }
  | { kind: 'app'; appId: string; title: string; version: string; bundleHash: string; renderContext: AnnotationRenderContext };

export type AnnotationTargetKind = 'element' | 'cell' | 'column' | 'table' | 'control';

export interface AnnotationTarget {
  kind: AnnotationTargetKind;
  /** Locates the element in its surface. */
  componentPath: string;
  label: string;
  role: string;
  /** The element's visible text. */
  value: string;
  columnKey?: string;
  rowId?: string;
  queryRef?: string;
  metadata: Record<string, unknown>;
}

export interface AnnotationBounds {
  x: number;
  y: number;
  width: number;
  height: number;
}

export interface AnnotationCaptureRecord {
  status: 'omitted' | 'captured';
  /** The surface's size in CSS pixels, rounded down. */
  width: number;
  height: number;
  /** The element's box relative to the surface. */
  bounds: AnnotationBounds;
  /** The screenshot's upload, once the turn is sent. */
  uploadId?: string;
}

export interface Annotation {
  id: string;
  comment: string;
  capturedAt: string;
  surface: AnnotationSurface;
  target: AnnotationTarget;
  capture: AnnotationCaptureRecord;
}

/** What one turn carries. */
export interface AnnotationGroup {
  version: 1;
  items: Annotation[];
}

export const MAX_ANNOTATION_DRAFTS = 4;
