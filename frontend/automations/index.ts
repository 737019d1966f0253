// Automation studio: manifests, graph, runs, publishing and datasets.
// What this subsystem offers the others is exported from here.
export { AUTOMATIONS_ROUTES } from './routes';
export { mapQuestionChatSlot } from './map/mapQuestionChatSlot';
export { CodeViewerPanelOnDemand } from './code/codeViewerOnDemand';
export { automationSurfaceKind, reconciliationSurfaceKind } from './surfaces/automationSurfaceKinds';
export { loadAutomationGraphSnapshot } from './map/automationGraphSnapshotOnDemand';
export { automationPinSource } from './pinning/automationPinSource';
