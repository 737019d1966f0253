// Where a workspace scope keeps its plan documents: in the scope's stored tabs, beside the other
// surfaces. The plan documents' provider (the chat's) reads and writes them through this store,
// which the workspace hands it, so the chat never touches the workspace's storage itself.
import type { StorageLike } from '../../platform/storage';
import { isPlanSurface, planSurfaceId, type SurfaceRef } from './surfaceRefs';
import { readWorkspaceTabs, saveWorkspaceTabs, type PlanDocumentEntry, type WorkspaceTabs } from './workspaceTabs';

/** The plan documents as their provider hands them to the store after each change. */
export interface PlanDocumentsSnapshot {
  openDocuments: readonly PlanDocumentEntry[];
  activeId: string | null;
  /** The contextual panel's active surface. */
  currentSurface: SurfaceRef | null;
  scroll: Readonly<Record<string, number>>;
  previousSurface: SurfaceRef | null;
}

/** What the store gives back of a scope's plan documents. */
export interface StoredPlanDocuments {
  openDocuments: readonly PlanDocumentEntry[];
  /** The scope's active surface, which names the active document when it is a plan. */
  activeSurface: SurfaceRef | null;
  scroll: Readonly<Record<string, number>>;
  previousSurface: SurfaceRef | null;
}

/** The plan documents of one scope: read once when their provider starts, written after each change. */
export interface PlanDocumentStore {
  read: () => StoredPlanDocuments;
  write: (snapshot: PlanDocumentsSnapshot) => void;
}

function isSourceSurface(ref: SurfaceRef | null): boolean {
  return ref === 'sources' || (ref?.startsWith('source:') ?? false);
}

/** The stored record with the plan documents' fields written into it. */
function withStoredPlanDocuments(stored: WorkspaceTabs, snapshot: PlanDocumentsSnapshot): WorkspaceTabs {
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

/** The plan documents' store of one scope. */
export function planDocumentStore(scope: string, storage?: StorageLike | null): PlanDocumentStore {
  return {
    read: () => {
      const stored = readWorkspaceTabs(scope, storage);
      return {
        openDocuments: stored.openPlanDocuments,
        activeSurface: stored.activeSurface,
        scroll: stored.planDocumentScroll,
        previousSurface: stored.previousSurface,
      };
    },
    write: (snapshot) => saveWorkspaceTabs(scope, withStoredPlanDocuments(readWorkspaceTabs(scope, storage), snapshot), storage),
  };
}
