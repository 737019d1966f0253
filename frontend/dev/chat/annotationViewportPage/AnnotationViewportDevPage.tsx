// The annotation viewport's development page: a wide table (ROW_COUNT × COLUMN_COUNT cells, each
// header naming its column with data-column-key and each row its id with data-row-id) in a surface
// of SURFACE_WIDTH × SURFACE_HEIGHT pixels that scrolls, wrapped in an `AnnotationViewport` as a
// panel's file would be. The session keeps no drafts in the browser (no storage owner).
// With "?outline=bare" the same table has no viewport and no session: a plain outline is moved over
// the cell under the pointer by its own listener, the least any outline costs in this browser.
import { useEffect, useRef, type ReactNode } from 'react';
import { AnnotationSessionProvider } from '../../../chat/annotations/AnnotationSessionProvider';
import { AnnotationViewport } from '../../../chat/annotations/AnnotationViewport';
import type { AnnotationSurface } from '../../../chat/annotations/annotationRecords';
import { useAnnotationSession, type AnnotationSession } from '../../../chat/annotations/annotationSession';
import { describeResourceElement } from '../../../chat/annotations/resourceAnnotations';

export const ROW_COUNT = 500;
export const COLUMN_COUNT = 20;
export const SURFACE_WIDTH = 1600;
export const SURFACE_HEIGHT = 1000;
const SURFACE_TOKEN = 'table';

export interface AnnotationViewportDevHandle {
  session: AnnotationSession;
  /** Enters ask mode, choosing an element, with screenshots on or off. */
  startChoosing: (includeScreenshot: boolean) => void;
}

declare global {
  interface Window {
    annotationViewportPage?: AnnotationViewportDevHandle;
  }
}

const SURFACE: AnnotationSurface = { kind: 'resource', chatId: 'dev', resourceKey: 'document:measurements', title: 'Measurements', version: 'v1' };
const COLUMNS = Array.from({ length: COLUMN_COUNT }, (_, index) => `column-${String(index + 1)}`);
const ROWS = Array.from({ length: ROW_COUNT }, (_, index) => `row-${String(index + 1)}`);

function cellValue(row: number, column: number): string {
  return String(((row + 1) * 7919 + (column + 1) * 104729) % 100000);
}

function Handle() {
  const session = useAnnotationSession();
  useEffect(() => {
    if (!session) return;
    window.annotationViewportPage = {
      session,
      startChoosing(includeScreenshot) {
        session.update({ active: true, selecting: true, includeScreenshot, draft: null, error: null });
      },
    };
  }, [session]);
  return null;
}

function Table() {
  return (
    <table className="border-collapse text-xs tabular-nums">
      <thead className="sticky top-0 bg-background">
        <tr>
          {COLUMNS.map((column) => (
            <th key={column} scope="col" data-column-key={column} className="w-20 border-b px-2 py-1 text-left font-medium text-muted-foreground">
              {column}
            </th>
          ))}
        </tr>
      </thead>
      <tbody>
        {ROWS.map((row, rowIndex) => (
          <tr key={row} data-row-id={row}>
            {COLUMNS.map((column, columnIndex) => (
              <td key={column} data-column-key={column} className="w-20 border-b px-2 py-1">
                {cellValue(rowIndex, columnIndex)}
              </td>
            ))}
          </tr>
        ))}
      </tbody>
    </table>
  );
}

function Surface({ children }: { children: ReactNode }) {
  return (
    <main className="bg-background text-foreground">
      <h1 className="sr-only">Annotation viewport</h1>
      <div data-testid="annotation-viewport-dev-surface" style={{ width: SURFACE_WIDTH, height: SURFACE_HEIGHT }} className="overflow-auto">
        {children}
      </div>
    </main>
  );
}

/** The table with an outline that its own pointer listener moves over the cell under the pointer. */
function BareOutline() {
  const outline = useRef<HTMLDivElement>(null);
  useEffect(() => {
    const onPointerMove = (event: PointerEvent) => {
      const cell = event.target instanceof Element ? event.target.closest('td, th') : null;
      const style = outline.current?.style;
      if (!cell || !style) return;
      const box = cell.getBoundingClientRect();
      style.left = `${String(box.x)}px`;
      style.top = `${String(box.y)}px`;
      style.width = `${String(box.width)}px`;
      style.height = `${String(box.height)}px`;
    };
    window.addEventListener('pointermove', onPointerMove);
    return () => window.removeEventListener('pointermove', onPointerMove);
  }, []);
  return (
    <>
      <Surface>
        <Table />
      </Surface>
      <div className="pointer-events-none fixed inset-0 z-50">
        <div ref={outline} data-testid="annotation-highlight" className="absolute rounded-sm border-2 border-primary bg-primary/10" />
      </div>
    </>
  );
}

export function AnnotationViewportDevPage() {
  if (new URLSearchParams(window.location.search).get('outline') === 'bare') return <BareOutline />;
  return (
    <AnnotationSessionProvider scope="preview" storageOwner={undefined} activeSurfaceToken={SURFACE_TOKEN}>
      <Handle />
      <Surface>
        <AnnotationViewport surface={SURFACE} snapshot={{ rows: ROW_COUNT, columns: COLUMN_COUNT }} describe={describeResourceElement}>
          <Table />
        </AnnotationViewport>
      </Surface>
    </AnnotationSessionProvider>
  );
}
