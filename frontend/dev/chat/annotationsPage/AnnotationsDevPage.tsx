// The annotation development page: a sheet in a panel with the "Ask about" toggle in its toolbar,
// the pending comments above a stand-in composer, all inside the annotation session provider with
// a signed-in owner, so drafts are kept in this browser's IndexedDB. In ask mode a click on a cell
// makes a draft through the session, as picking an element does.
//   ?scope=<scope>   the conversation scope (the unsaved new chat's by default)
//   ?owner=<owner>   the storage owner ("dev-user:dev-org" by default)
//   ?surface=<name>  the active surface ("sheet" by default; drafts remember "sheet")
// Browser tests and the benchmark steer it through `window.annotationsDevPage`.
import { useEffect, useLayoutEffect, useRef, useState, useSyncExternalStore, type RefObject } from 'react';
import { useSearchParams } from 'react-router';
import { Button } from '../../../platform/ui';
import { NEW_CHAT_WORKSPACE_SCOPE } from '../../../workspace/surfaces/workspaceScopes';
import { AnnotationSessionProvider } from '../../../chat/annotations/AnnotationSessionProvider';
import { removeAnnotationDrafts, sortedAnnotationDrafts } from '../../../chat/annotations/annotationOperations';
import { MAX_ANNOTATION_DRAFTS } from '../../../chat/annotations/annotationRecords';
import { useAnnotationSession, type AnnotationDraft, type AnnotationSession } from '../../../chat/annotations/annotationSession';
import { AnnotateSurfaceToggle, PendingAnnotationsSlot } from '../../../chat/annotations/annotationViewsOnDemand';

export const DEV_SURFACE_TOKEN = 'sheet';
export const DEV_STORAGE_OWNER = 'dev-user:dev-org';

export interface AnnotationsDevHandle {
  session: AnnotationSession;
  /** Makes `count` drafts without comments, each with a PNG-named screenshot of `imageBytes` bytes; the last is the current one. */
  seedDrafts: (count: number, imageBytes: number) => void;
  /** The texts the stand-in composer sent, in order. */
  sent: string[];
}

declare global {
  interface Window {
    annotationsDevPage?: AnnotationsDevHandle;
  }
}

interface SheetCell {
  rowId: string;
  columnKey: string;
  value: string;
}

const COLUMNS = ['Region', 'Revenue', 'Margin'] as const;
const ROWS: readonly (readonly string[])[] = [
  ['North', '1,204,500', '18%'],
  ['South', '986,120', '12%'],
  ['East', '1,530,075', '21%'],
  ['West', '702,940', '9%'],
];

let draftNumber = 0;

const noSubscription = () => () => undefined;

function cellDraft(cell: SheetCell, box: DOMRect, surface: DOMRect, image?: File): AnnotationDraft {
  draftNumber += 1;
  const id = crypto.randomUUID();
  return {
    surfaceToken: DEV_SURFACE_TOKEN,
    captureState: 'ready',
    ...(image ? { image } : {}),
    annotation: {
      id,
      comment: '',
      // Distinct and growing even within one millisecond, so the drafts keep their pick order.
      capturedAt: new Date(Date.now() + draftNumber).toISOString(),
      surface: { kind: 'resource', chatId: 'dev', resourceKey: 'document:sales', title: 'Quarterly sales', version: 'v1' },
      target: {
        kind: 'cell',
        componentPath: `sheet/${cell.rowId}/${cell.columnKey}`,
        label: cell.columnKey,
        role: 'cell',
        value: cell.value,
        columnKey: cell.columnKey,
        rowId: cell.rowId,
        metadata: { evidence: 'visible-resource-content', identityScope: 'display-position-only' },
      },
      capture: {
        status: image ? 'captured' : 'omitted',
        width: Math.floor(surface.width),
        height: Math.floor(surface.height),
        bounds: { x: box.x - surface.x, y: box.y - surface.y, width: box.width, height: box.height },
      },
    },
  };
}

/** A pick: the current draft is queued when it has a comment, else replaced. */
function pick(session: AnnotationSession, draft: AnnotationDraft, box: DOMRect): void {
  const state = session.getSnapshot();
  if (!state.active || !state.selecting) return;
  const current = state.draft;
  const keep = current && current.annotation.comment.trim() !== '';
  if (sortedAnnotationDrafts(state).length - (current && !keep ? 1 : 0) >= MAX_ANNOTATION_DRAFTS) return;
  session.update({
    draft,
    drafts: keep ? [...state.drafts, current] : state.drafts,
    selecting: false,
    isRecapturing: false,
    error: null,
    highlight: { x: box.x, y: box.y, width: box.width, height: box.height, label: draft.annotation.target.label },
  });
}

/** Reports the sheet's visible box to the session, as a mounted surface viewport does. */
function useReportedSurface(session: AnnotationSession | null, surface: RefObject<HTMLElement | null>): void {
  useLayoutEffect(() => {
    const element = surface.current;
    if (!session || !element) return;
    const report = () => {
      const box = element.getBoundingClientRect();
      session.update({ surfaceVisible: true, surfaceBounds: { x: box.x, y: box.y, width: box.width, height: box.height } });
    };
    report();
    const observer = new ResizeObserver(report);
    observer.observe(element);
    window.addEventListener('resize', report);
    return () => {
      observer.disconnect();
      window.removeEventListener('resize', report);
      session.update({ surfaceVisible: false, surfaceBounds: null, highlight: null });
    };
  }, [session, surface]);
}

function Sheet() {
  const session = useAnnotationSession();
  const surface = useRef<HTMLDivElement>(null);
  useReportedSurface(session, surface);
  // Only whether a pick is awaited, as a surface reads it: a comment being typed does not render the sheet.
  const choosing = useSyncExternalStore(session?.subscribe ?? noSubscription, () => {
    const state = session?.getSnapshot();
    return state?.active === true && state.selecting;
  });
  const cellAt = (rowIndex: number, columnIndex: number): SheetCell => ({
    rowId: ROWS[rowIndex]?.[0] ?? '',
    columnKey: COLUMNS[columnIndex] ?? '',
    value: ROWS[rowIndex]?.[columnIndex] ?? '',
  });
  return (
    <div ref={surface} data-testid="annotation-dev-surface" className="overflow-auto p-4">
      <table className="w-full border-collapse text-sm">
        <thead>
          <tr>
            {COLUMNS.map((column) => (
              <th key={column} scope="col" className="border-b px-3 py-2 text-left font-medium text-muted-foreground">
                {column}
              </th>
            ))}
          </tr>
        </thead>
        <tbody>
          {ROWS.map((row, rowIndex) => (
            <tr key={row[0]}>
              {row.map((value, columnIndex) => (
                <td
                  key={COLUMNS[columnIndex]}
                  data-cell={`${row[0] ?? ''}-${COLUMNS[columnIndex] ?? ''}`}
                  className={`border-b px-3 py-2 ${choosing ? 'cursor-crosshair' : ''}`}
                  onPointerEnter={(event) => {
                    if (!session || !choosing) return;
                    const box = event.currentTarget.getBoundingClientRect();
                    session.update({ highlight: { x: box.x, y: box.y, width: box.width, height: box.height, label: COLUMNS[columnIndex] } });
                  }}
                  onClick={(event) => {
                    const area = surface.current;
                    if (!session || !area) return;
                    const box = event.currentTarget.getBoundingClientRect();
                    pick(session, cellDraft(cellAt(rowIndex, columnIndex), box, area.getBoundingClientRect()), box);
                  }}
                >
                  {value}
                </td>
              ))}
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}

/** Registers a sender that takes the drafts as an accepted turn would, and exposes the page's handle. */
function StandInComposer({ sent }: { sent: string[] }) {
  const session = useAnnotationSession();
  const [text, setText] = useState('');
  const [claimed, setClaimed] = useState<string | null>(null);
  useEffect(() => {
    if (!session) return;
    const sender = async () => {
      const drafts = sortedAnnotationDrafts(session.getSnapshot());
      sent.push(drafts.map((draft) => draft.annotation.comment).join('\n\n'));
      removeAnnotationDrafts(
        session,
        drafts.map((draft) => draft.annotation.id),
        true,
      );
      await Promise.resolve();
    };
    session.update({ sender });
    window.annotationsDevPage = {
      session,
      sent,
      seedDrafts(count, imageBytes) {
        const surface = new DOMRect(0, 0, 800, 600);
        const drafts = Array.from({ length: count }, (_, index) => {
          const bytes = new Uint8Array(imageBytes);
          for (let offset = 0; offset < bytes.length; offset += 4096) bytes[offset] = (offset / 4096 + index) % 256;
          const cell = { rowId: ROWS[index % ROWS.length]?.[0] ?? '', columnKey: 'Revenue', value: '1' };
          const draft = cellDraft(cell, new DOMRect(10, 10 + index * 30, 100, 24), surface);
          return { ...draft, image: new File([bytes], `anotacion-${draft.annotation.id}.png`, { type: 'image/png' }) };
        });
        const current = drafts.pop() ?? null;
        session.update({ active: true, selecting: false, drafts, draft: current, highlight: { x: 40, y: 120, width: 120, height: 28, label: 'Revenue' } });
      },
    };
    return () => session.update({ sender: null });
  }, [session, sent]);
  return (
    <div className="flex flex-col gap-2 border-t p-4">
      <PendingAnnotationsSlot />
      <label className="flex flex-col gap-1 text-sm">
        <span className="text-muted-foreground">Message</span>
        <textarea value={text} onChange={(event) => setText(event.target.value)} rows={2} className="resize-none rounded-md border bg-background p-2" />
      </label>
      <div className="flex items-center gap-2">
        <Button
          type="button"
          variant="outline"
          size="sm"
          onClick={() => {
            session?.claimConversation('chat-dev-7');
            setClaimed('chat-dev-7');
          }}
        >
          Create the chat
        </Button>
        {claimed ? <span className="text-sm text-muted-foreground">Chat {claimed} created</span> : null}
      </div>
    </div>
  );
}

export function AnnotationsDevPage() {
  const [params] = useSearchParams();
  const [sent] = useState<string[]>([]);
  const scope = params.get('scope') ?? NEW_CHAT_WORKSPACE_SCOPE;
  const owner = params.get('owner') ?? DEV_STORAGE_OWNER;
  const surfaceToken = params.get('surface') ?? DEV_SURFACE_TOKEN;
  return (
    <AnnotationSessionProvider scope={scope} storageOwner={owner} activeSurfaceToken={surfaceToken}>
      <main className="flex h-screen flex-col bg-background text-foreground">
        <h1 className="sr-only">Annotations</h1>
        <section aria-label="Panel" className="flex min-h-0 flex-1 flex-col">
          <div className="flex items-center justify-between border-b px-4 py-2">
            <h2 className="text-sm font-medium">Quarterly sales</h2>
            <AnnotateSurfaceToggle isEnabled />
          </div>
          <Sheet />
        </section>
        <StandInComposer sent={sent} />
      </main>
    </AnnotationSessionProvider>
  );
}
