// The comments a user makes about elements of a surface, as they travel with a turn and are kept
// with the user's message.
import { fieldsOf, isFilledText, readList } from '../../platform/records';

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

const TARGET_KINDS: ReadonlySet<string> = new Set(['element', 'cell', 'column', 'table', 'control']);

function textOr(value: unknown, fallback = ''): string {
  return typeof value === 'string' ? value : fallback;
}

function numberOr(value: unknown, fallback = 0): number {
  return typeof value === 'number' && Number.isFinite(value) ? value : fallback;
}

function optionalText(value: unknown): string | undefined {
  return isFilledText(value) ? value : undefined;
}

function readRenderContext(value: unknown): AnnotationRenderContext {
  return value === 'draft' ? 'draft' : 'production';
}

function readSurface(value: unknown): AnnotationSurface | null {
  const fields = fieldsOf(value);
  const title = textOr(fields.title);
  const version = textOr(fields.version);
  if (fields.kind === 'resource') {
    const projectId = optionalText(fields.projectId);
    return { kind: 'resource', chatId: textOr(fields.chatId), resourceKey: textOr(fields.resourceKey), ...(projectId ? { projectId } : {}), title, version };
  }
  if (fields.kind === 'automation') {
    return { kind: 'automation', projectId: textOr(fields.projectId), automationId: textOr(fields.automationId), title, version, renderContext: readRenderContext(fields.renderContext) };
  }
  if (fields.kind === 'app') {
    return { kind: 'app', appId: textOr(fields.appId), title, version, bundleHash: textOr(fields.bundleHash), renderContext: readRenderContext(fields.renderContext) };
  }
  return null;
}

function readTarget(value: unknown): AnnotationTarget {
  const fields = fieldsOf(value);
  const target: AnnotationTarget = {
    kind: typeof fields.kind === 'string' && TARGET_KINDS.has(fields.kind) ? (fields.kind as AnnotationTargetKind) : 'element',
    componentPath: textOr(fields.componentPath),
    label: textOr(fields.label),
    role: textOr(fields.role),
    value: textOr(fields.value),
    metadata: { ...fieldsOf(fields.metadata) },
  };
  const columnKey = optionalText(fields.columnKey);
  const rowId = optionalText(fields.rowId);
  const queryRef = optionalText(fields.queryRef);
  if (columnKey !== undefined) target.columnKey = columnKey;
  if (rowId !== undefined) target.rowId = rowId;
  if (queryRef !== undefined) target.queryRef = queryRef;
  return target;
}

function readCapture(value: unknown): AnnotationCaptureRecord {
  const fields = fieldsOf(value);
  const bounds = fieldsOf(fields.bounds);
  const capture: AnnotationCaptureRecord = {
    status: fields.status === 'captured' ? 'captured' : 'omitted',
    width: numberOr(fields.width),
    height: numberOr(fields.height),
    bounds: { x: numberOr(bounds.x), y: numberOr(bounds.y), width: numberOr(bounds.width), height: numberOr(bounds.height) },
  };
  const uploadId = optionalText(fields.uploadId);
  if (uploadId !== undefined) capture.uploadId = uploadId;
  return capture;
}

/** One stored comment; null without an id or a known surface. */
export function readAnnotation(value: unknown): Annotation | null {
  const fields = fieldsOf(value);
  const id = optionalText(fields.id);
  const surface = readSurface(fields.surface);
  if (id === undefined || surface === null) return null;
  return { id, comment: textOr(fields.comment), capturedAt: textOr(fields.capturedAt), surface, target: readTarget(fields.target), capture: readCapture(fields.capture) };
}

/** A stored comment group, keeping the comments that read; null when it is not a list of them. */
export function readAnnotationGroup(value: unknown): AnnotationGroup | null {
  const { items } = fieldsOf(value);
  if (!Array.isArray(items)) return null;
  return { version: 1, items: readList(items, readAnnotation) };
}
