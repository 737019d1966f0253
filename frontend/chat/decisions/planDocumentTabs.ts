// The pure rules of the plan documents of a workspace scope: what the scope's stored record becomes,
// and what closing a document leaves open, active and shown.
import { isPlanSurface, planSurfaceId, type SurfaceRef, type WorkspaceTabs } from '../../workspace/contracts';
import type { PlanDocument } from '../thread/planDocument';

export interface PlanDocumentsSnapshot {
  openDocuments: readonly PlanDocument[];
  activeId: string | null;
  currentSurface: SurfaceRef | null;
  scroll: Readonly<Record<string, number>>;
  previousSurface: SurfaceRef | null;
}

function isSourceSurface(ref: SurfaceRef | null): boolean {
  return ref === 'sources' || (ref?.startsWith('source:') ?? false);
}

/** The stored record with the plan documents' fields written into it. */
export function withPlanDocuments(stored: WorkspaceTabs, snapshot: PlanDocumentsSnapshot): WorkspaceTabs {
  const { openDocuments, activeId, currentSurface, scroll, previousSurface } = snapshot;
  let activeSurface: SurfaceRef | null;
  if (activeId !== null && isPlanSurface(currentSurface)) activeSurface = planSurfaceId(activeId);
  else if (isSourceSurface(stored.activeSurface)) activeSurface = stored.activeSurface;
  else activeSurface = isPlanSurface(stored.activeSurface) ? null : stored.activeSurface;
  const open = new Set(openDocuments.map((document) => document.id));
  return {
    ...stored,
    openPlanDocuments: openDocuments,
    planDocumentScroll: Object.fromEntries(Object.entries(scroll).filter(([id]) => open.has(id))),
    previousSurface,
    activeSurface,
  };
}

export interface PlanDocumentClosing {
  openDocuments: readonly PlanDocument[];
  activeId: string | null;
  /** The surface to show now; undefined when the shown surface stays. */
  activate: SurfaceRef | null | undefined;
  /** The last document closed while shown: the focus goes back to the first plan card. */
  focusFirstCard: boolean;
}

/** Closes one document: the others keep their order and, when it was shown, the next one shows. */
export function closePlanDocument(snapshot: PlanDocumentsSnapshot, closedId: string): PlanDocumentClosing {
  const openDocuments = snapshot.openDocuments.filter((document) => document.id !== closedId);
  const wasShown = snapshot.currentSurface === planSurfaceId(closedId);
  const first = openDocuments[0];
  if (first === undefined) {
    return { openDocuments, activeId: null, activate: wasShown ? snapshot.previousSurface : undefined, focusFirstCard: wasShown };
  }
  const keepsActive = snapshot.activeId !== null && openDocuments.some((document) => document.id === snapshot.activeId);
  const activeId = keepsActive ? snapshot.activeId : first.id;
  return { openDocuments, activeId, activate: wasShown && activeId !== null ? planSurfaceId(activeId) : undefined, focusFirstCard: false };
}
