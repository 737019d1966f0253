// Which surface a comment belongs to, and the version text that says what the surface showed.
import type { AnnotationSurface } from './annotationRecords';

/** The key that ties a draft to the viewport of its surface. */
export function annotationSurfaceKey(surface: AnnotationSurface): string {
  switch (surface.kind) {
    case 'app':
      return surface.appId;
    case 'resource':
      return `resource:${surface.chatId}:${surface.resourceKey}`;
    case 'automation':
      return `automation:${surface.automationId}`;
    default: {
      const unknownSurface: never = surface;
      return unknownSurface;
    }
  }
}

function renderContextOf(surface: AnnotationSurface): string {
  return surface.kind === 'resource' ? 'production' : surface.renderContext;
}

/** What a surface declares it shows: render context, version and the snapshot as JSON. */
export function annotationDeclarationKey(surface: AnnotationSurface, snapshot: unknown): string {
  return `${renderContextOf(surface)}:${surface.version}:${snapshotJson(snapshot)}`;
}

/** The snapshot as JSON; a value JSON cannot hold (undefined, a function) gives an empty text. */
function snapshotJson(snapshot: unknown): string {
  const json: unknown = JSON.stringify(snapshot);
  return typeof json === 'string' ? json : '';
}

function hex(bytes: ArrayBuffer): string {
  return Array.from(new Uint8Array(bytes), (byte) => byte.toString(16).padStart(2, '0')).join('');
}

/** The surface version a comment carries: render context, version and the SHA-256 of the snapshot's JSON. */
export async function annotationSnapshotVersion(surface: AnnotationSurface, snapshot: unknown): Promise<string> {
  const digest = await crypto.subtle.digest('SHA-256', new TextEncoder().encode(snapshotJson(snapshot)));
  return `${renderContextOf(surface)}:${surface.version}:${hex(digest)}`;
}
