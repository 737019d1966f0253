// The workspace's own kinds of surfaces: the project's documents (the hub and each document), the
// chat's Sources and sources, the chat's schedules and the plan documents. Their panels load on
// demand; a schedule's panel is lent by the app (`WorkspacePartsContext`).
import { CalendarClock, FileText, FolderOpen, Library, ListChecks, Quote } from 'lucide-react';
import { invalidateProjectDocuments, PROJECT_DOCUMENTS_CHANGED_EVENT } from '../../platform';
import type { Document } from '../documents/documentRecords';
import { fetchProjectDocuments } from '../documents/documentsClient';
import { identifierOf, PROJECT_RESOURCES_RETRY_GROUP, type SurfaceKindDefinition } from './surfaceKinds';
import { isArtifactOrAnnotationId, isUuid, parsePlanSurface } from './surfaceRefs';
import { WORKSPACE_OWN_KINDS } from './workspaceOwnKinds';

const { sources: SOURCES, source: SOURCE, scheduled: SCHEDULED, plan: PLAN, documents: DOCUMENTS, document: DOCUMENT } = WORKSPACE_OWN_KINDS;

/** How many documents the picker offers. */
export const INVENTORY_DOCUMENT_LIMIT = 100;

const panels = () => import('./workspaceSurfacePanels');

/** A kind named alone: its one reference is its name. */
function alone(kind: string): Pick<SurfaceKindDefinition, 'kind' | 'parse' | 'ref'> {
  return { kind, parse: (ref) => (ref === kind ? '' : null), ref: () => kind };
}

function uuidAfter(kind: string, ref: string): string | null {
  const id = identifierOf(kind, ref);
  return isUuid(id) ? id : null;
}

export const documentsSurfaceKind: SurfaceKindDefinition = {
  ...alone(DOCUMENTS),
  icon: FolderOpen,
  label: (t) => t('surfaces.workspace.documents'),
  storage: { flag: 'documentsOpen' },
  panel: { load: () => panels().then((module) => module.DocumentsPanel) },
  menuItem: (t) => t('surfaces.workspace.documents'),
  closeFallback: { group: 'reference', order: 30 },
  afterClose: { own: [DOCUMENT], groups: ['primary'] },
  route: {
    label: 'Documents',
    keepsPanelMounted: true,
    // The documents hub is the project's: one per project, whichever project named it.
    resource: {
      read: (_id, projectId) => (projectId === null ? null : { id: projectId }),
      surfaceId: () => '',
      panelKey: (resource) => `${DOCUMENTS}:${resource.projectId ?? resource.id}`,
    },
  },
  context: { order: 80 },
};

export const documentSurfaceKind: SurfaceKindDefinition<Document> = {
  kind: DOCUMENT,
  parse: (ref) => uuidAfter(DOCUMENT, ref),
  ref: (id) => `${DOCUMENT}:${id}`,
  icon: FileText,
  label: (t, known) => known ?? t('surfaces.workspace.document'),
  storage: { ids: 'openDocumentIds', labels: 'documentLabels' },
  panel: { load: () => panels().then((module) => module.DocumentPanel) },
  inventory: {
    key: (projectId) => `project:${projectId}:documents`,
    load: (projectId) => fetchProjectDocuments(projectId, { limit: INVENTORY_DOCUMENT_LIMIT }).then((page) => page.items),
    retryGroup: PROJECT_RESOURCES_RETRY_GROUP,
    changedBy: { event: PROJECT_DOCUMENTS_CHANGED_EVENT },
    serverChanges: { kind: 'documents', onChange: (projectId) => invalidateProjectDocuments(projectId) },
    entry: (document) => ({
      id: document.id,
      itemId: document.id,
      name: document.name,
      label: document.name,
      secondary: document.folder,
      searchText: `${document.name} ${document.path}`,
    }),
  },
  picker: {
    category: 'documents',
    order: 50,
    title: (t) => t('surfaces.picker.documents'),
    optionTestId: (itemId) => `contextual-picker-document-${itemId}`,
    emptySecondary: (t) => t('surfaces.picker.root'),
  },
  closeFallback: { group: 'reference', order: 40 },
  afterClose: { own: [DOCUMENTS, DOCUMENT], groups: ['primary'] },
  route: { label: 'Document', keepsPanelMounted: true },
  context: { order: 90 },
};

export const sourcesSurfaceKind: SurfaceKindDefinition = {
  ...alone(SOURCES),
  icon: Library,
  label: (t) => t('surfaces.workspace.sources'),
  storage: { flag: 'sourcesOpen' },
  chatOnly: true,
  panel: { load: () => panels().then((module) => module.SourcesPanel) },
  menuItem: (t) => t('surfaces.workspace.sources'),
  closeFallback: { group: 'reference', order: 10 },
  afterClose: { own: [SOURCE], groups: ['primary'] },
};

export const sourceSurfaceKind: SurfaceKindDefinition = {
  kind: SOURCE,
  parse: (ref) => {
    const id = identifierOf(SOURCE, ref);
    return isArtifactOrAnnotationId(id) ? id : null;
  },
  ref: (id) => `${SOURCE}:${id}`,
  icon: Quote,
  label: (t, known) => known ?? t('surfaces.workspace.source'),
  storage: { ids: 'openSourceIds', labels: 'sourceLabels' },
  chatOnly: true,
  panel: { load: () => panels().then((module) => module.SourcePanel) },
  closeFallback: { group: 'reference', order: 20 },
  afterClose: { own: [SOURCES, SOURCE], groups: ['primary'] },
};

export const scheduledSurfaceKind: SurfaceKindDefinition = {
  kind: SCHEDULED,
  parse: (ref) => uuidAfter(SCHEDULED, ref),
  ref: (id) => `${SCHEDULED}:${id}`,
  icon: CalendarClock,
  label: (t, known) => known ?? t('surfaces.workspace.scheduled'),
  storage: { ids: 'openScheduledIds', labels: 'scheduledLabels' },
  panel: { load: () => panels().then((module) => module.SchedulePanel) },
  closeFallback: { group: 'working', order: 40 },
  afterClose: { groups: ['primary', 'working'] },
  agentOpens: 'open',
  context: { order: 60 },
};

export const planSurfaceKind: SurfaceKindDefinition = {
  kind: PLAN,
  parse: (ref) => parsePlanSurface(ref),
  ref: (id) => `${PLAN}:${id}`,
  icon: ListChecks,
  // The plan documents' tabs draw their own titles.
  label: (_t, known) => known ?? '',
  storage: { keptElsewhere: true },
  agentOpens: 'show',
  closeFallback: { group: 'working', order: 30 },
  context: { order: 30, openField: 'openPlanIds' },
};
