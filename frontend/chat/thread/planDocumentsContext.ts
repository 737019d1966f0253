// The plan documents that the surrounding workspace shares with what it draws: the thread's plan
// document cards read them here, and the workspace's provider fills them.
import { createContext, useContext } from 'react';
import type { SurfaceRef } from '../../workspace/contracts';
import type { PlanDocument } from './planDocument';

export interface PlanDocumentsValue {
  currentSurface: SurfaceRef | null;
  designDocument: PlanDocument | null;
  openDocuments: readonly PlanDocument[];
  availableDocuments: readonly PlanDocument[];
  activeDocument: PlanDocument | null;
  markdown: string | null;
  html: string | null;
  loading: boolean;
  error: string | null;
  updatedIds: readonly string[];
  revealNonce: number;
  scrollTop: number;
  rememberDocument: (document: PlanDocument) => void;
  registerDocument: (document: PlanDocument) => void;
  openDocument: (document: PlanDocument) => void;
  activateDocument: (id: string) => void;
  deactivateDocument: (surface: SurfaceRef) => void;
  closeDocument: (id: string) => void;
  retry: () => void;
  setScrollTop: (offset: number) => void;
  markUpdated: (id: string) => void;
}

export const PlanDocumentsContext = createContext<PlanDocumentsValue | null>(null);

/**
 * Opens a document as soon as the workspace's plan documents are in: a card clicked while they
 * still load opens its document then, instead of losing the click. Null outside a workspace.
 */
export const PlanDocumentsOpenWhenReadyContext = createContext<((document: PlanDocument) => void) | null>(null);

/** The plan documents of the surrounding workspace, or null outside one. */
export function usePlanDocuments(): PlanDocumentsValue | null {
  return useContext(PlanDocumentsContext);
}
