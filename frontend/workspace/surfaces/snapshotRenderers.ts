// The renderers of the surface snapshot page, by name, and the request that the page's outside driver
// leaves in a global before it loads the page: which renderer to run, with which props.
import { createElement, type ComponentType, type ReactElement } from 'react';
import { fieldsOf, isFilledText, isRecordFields, type RecordFields } from '../../platform/records';

export type SnapshotProps = RecordFields;

/** Draws one surface alone from the props of a snapshot request. */
export type SnapshotRenderer = ComponentType<{ props: SnapshotProps }>;

export interface SnapshotRequest {
  renderer: string;
  props: SnapshotProps;
}

/** The global the outside driver sets before it loads the page. */
export const SNAPSHOT_REQUEST_GLOBAL = '__quarlentSnapshot';

/** Where a rendered surface sends its requests: the outside driver answers them there. */
export const SNAPSHOT_API_BASE = '/__snapshot_api';

const renderers = new Map<string, SnapshotRenderer>();

/** Registers a renderer under its name; a name is taken once. */
export function registerSnapshotRenderer(name: string, renderer: SnapshotRenderer): void {
  if (renderers.has(name)) throw new Error(`Duplicate snapshot renderer: ${name}`);
  renderers.set(name, renderer);
}

/** The request's surface as its renderer draws it, or null when no renderer has the request's name. */
export function snapshotElement(request: SnapshotRequest): ReactElement | null {
  const renderer = renderers.get(request.renderer);
  return renderer === undefined ? null : createElement(renderer, { props: request.props });
}

/** The request in the global, or null when there is none or it names no renderer; props are optional. */
export function readSnapshotRequest(value: unknown): SnapshotRequest | null {
  if (!isRecordFields(value) || !isFilledText(value.renderer)) return null;
  return { renderer: value.renderer, props: fieldsOf(value.props) };
}
