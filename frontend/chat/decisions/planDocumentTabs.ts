// The pure rule of what closing one of a scope's plan documents leaves open, active and shown.
import { planSurfaceId, type PlanDocumentsSnapshot, type SurfaceRef } from '../../workspace/contracts';
import type { PlanDocument } from '../thread/planDocument';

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
